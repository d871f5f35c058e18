#!/usr/bin/env python3
"""Checks an SPDX 2.3 JSON bill of materials for the NTIA minimum elements: for every component
a supplier, a name, a version and an identifier of its own; how each is held (a relationship
that names it); the author of the document and its time. Prints what is missing and exits 1,
or prints what it found and exits 0.

    tests/sbom_ntia_check.py BILL.spdx.json
"""

import json
import sys


def missing_elements(document):
    problems = []
    creation = document.get("creationInfo", {})
    if not any(c.startswith(("Organization:", "Person:")) for c in creation.get("creators", [])):
        problems.append("no author (an Organization or Person among the creators)")
    if not creation.get("created"):
        problems.append("no time of creation")
    known = lambda value: bool(value) and value != "NOASSERTION"
    identifiers = [p.get("SPDXID") for p in document.get("packages", [])]
    if len(set(identifiers)) != len(identifiers):
        problems.append("two components share an identifier")
    related = {r.get("relatedSpdxElement") for r in document.get("relationships", [])}
    related |= {r.get("spdxElementId") for r in document.get("relationships", [])}
    if not any(r.get("relationshipType") == "DESCRIBES" for r in document.get("relationships", [])):
        problems.append("the document describes nothing")
    for package in document.get("packages", []):
        name = package.get("name") or package.get("SPDXID") or "a component"
        for field, what in (("name", "name"), ("versionInfo", "version"), ("supplier", "supplier"),
                            ("SPDXID", "identifier")):
            if not known(package.get(field)):
                problems.append(f"{name}: no {what}")
        if package.get("SPDXID") not in related:
            problems.append(f"{name}: in no relationship")
    return problems


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        document = json.load(file)
    problems = missing_elements(document)
    for problem in problems:
        print(f"NTIA: {problem}")
    if problems:
        return 1
    print(f"NTIA minimum elements: {len(document['packages'])} components, each with a supplier, a "
          "name, a version, an identifier and a relationship; the author and the time")
    return 0


sys.exit(main())
