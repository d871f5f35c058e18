// Checks winget manifests as winget-pkgs' validation would: each YAML file read as YAML, then
// validated against winget's own JSON schema for its ManifestType. Prints one line per file
// and every error; exit status 1 when any file fails.
//
//   node winget_manifest_check.mjs NODE_MODULES SCHEMA_FOLDER MANIFEST_FILE...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [nodeModules, schemaFolder, ...files] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), "node_modules", "check.js"));
const Ajv = require("ajv");
const YAML = require("yaml");

// The schemas are draft-07 and name formats ajv does not know ("long"): their patterns and
// ranges are checked, the format names only noted.
const ajv = new Ajv({ strict: false, allErrors: true, validateFormats: false });
const schemaVersion = "1.12.0";
let failed = false;
for (const file of files) {
  let manifest;
  try {
    manifest = YAML.parse(readFileSync(file, "utf8"), { strict: true, uniqueKeys: true });
  } catch (error) {
    console.log(`${file}: not YAML: ${error.message}`);
    failed = true;
    continue;
  }
  const type = manifest?.ManifestType;
  const schemaFile = path.join(schemaFolder, `manifest.${type}.${schemaVersion}.json`);
  let schema;
  try {
    schema = JSON.parse(readFileSync(schemaFile, "utf8"));
  } catch {
    console.log(`${file}: no schema for ManifestType ${JSON.stringify(type)} (${schemaFile})`);
    failed = true;
    continue;
  }
  const validate = ajv.getSchema(schema.$id) ?? ajv.compile(schema);
  if (validate(manifest)) {
    console.log(`${file}: valid ${type} manifest ${manifest.ManifestVersion}`);
  } else {
    failed = true;
    for (const error of validate.errors) {
      console.log(`${file}: ${error.instancePath || "/"} ${error.message}` +
        (error.params?.allowedValues ? ` (${error.params.allowedValues.join(", ")})` : ""));
    }
  }
}
process.exit(failed ? 1 : 0);
