// Checks the licences of an SPDX 2.3 bill of materials as strict SPDX tools read them: every
// licence field is NOASSERTION, NONE or an expression that spdx-expression-parse takes, of
// identifiers that SPDX has not deprecated; every LicenseRef- it uses is given with its text
// in hasExtractedLicensingInfos, and every one given there is used. Prints each fault, or what
// it checked; exit status 1 when any is found.
//
//   node sbom_licence_check.mjs NODE_MODULES BILL.spdx.json
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";

const [nodeModules, billFile] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(nodeModules), "node_modules", "check.js"));
const parse = require("spdx-expression-parse");
const deprecated = new Set(require("spdx-license-ids/deprecated.json"));

const bill = JSON.parse(readFileSync(billFile, "utf8"));
const faults = [];
const used = new Set();
let expressions = 0;

// The identifiers and references of a parsed expression.
function leaves(node) {
  if (node.conjunction) return [...leaves(node.left), ...leaves(node.right)];
  return [node];
}

function check(where, expression) {
  if (expression === "NOASSERTION" || expression === "NONE") return;
  expressions += 1;
  let tree;
  try {
    tree = parse(expression);
  } catch (error) {
    faults.push(`${where}: "${expression}" is no SPDX expression: ${error.message}`);
    return;
  }
  for (const leaf of leaves(tree)) {
    if (leaf.license.startsWith("LicenseRef-")) used.add(leaf.license);
    else if (deprecated.has(leaf.license))
      faults.push(`${where}: "${leaf.license}" is a deprecated SPDX identifier`);
  }
}

for (const element of [...(bill.packages ?? []), ...(bill.files ?? [])]) {
  const where = element.name ?? element.fileName ?? element.SPDXID;
  for (const field of ["licenseConcluded", "licenseDeclared"])
    if (field in element) check(`${where} ${field}`, element[field]);
}
const given = new Map((bill.hasExtractedLicensingInfos ?? []).map((info) => [info.licenseId, info]));
for (const reference of used) {
  if (!given.has(reference)) faults.push(`${reference} is used, but its text is not given`);
  else if (!given.get(reference).extractedText?.trim()) faults.push(`${reference} is given with no text`);
}
for (const reference of given.keys()) {
  if (!/^LicenseRef-[A-Za-z0-9.-]+$/.test(reference)) faults.push(`"${reference}" is no LicenseRef- name`);
  if (!used.has(reference)) faults.push(`${reference} is given but used by nothing`);
}

for (const fault of faults) console.log(`SPDX: ${fault}`);
if (faults.length > 0) process.exit(1);
console.log(
  `SPDX licences: ${expressions} expressions, each parsed by spdx-expression-parse, no deprecated ` +
    `identifier; ${used.size} LicenseRef- given with its text`,
);
