#!/usr/bin/env python3
"""Rewrites scenes, templates and play scripts written with the game's old
names into today's names, from the alias tables the game itself prints:

    outpost-sim --aliases > aliases.json
    python3 scripts/migrate-names.py aliases.json FILE...

Files ending in .json are content (component types, their field names,
button calls "Type.Operation"); any other file is a play script (presses
@Type.Operation, component types, player.TYPE.FIELD, FIELD=VALUE filters,
state.FIELD.MEMBER paths). Files are rewritten in place; the names the game
still reads (the old ones) keep working either way, so this is tidying, not
a requirement. Prints each file it changed.
"""
import json
import re
import sys


def load(path):
    tables = json.load(open(path, encoding="utf-8"))
    flat = lambda rows: {r["old"]: r["new"] for r in rows}
    types = flat(tables["componentTypes"])
    fields = flat(r for r in tables["fields"] if r["scope"] == "*")
    operations = {(r["scope"], r["old"]): r["new"] for r in tables["operations"]}
    state = flat(r for r in tables["stateFields"] if r["scope"] == "")
    members = flat(r for r in tables["stateFields"] if r["scope"] != "")
    return types, fields, operations, state, members


def call(types, operations, type_name, operation):
    new_type = types.get(type_name, type_name)
    return new_type, operations.get((new_type, operation), operation)


def migrate_play(text, tables):
    types, fields, operations, state, members = tables

    def press(m):
        t, op = call(types, operations, m.group(1), m.group(2))
        return "@" + t + "." + op

    def state_path(m):
        parts = m.group(1).split(".")
        parts[0] = state.get(parts[0], parts[0])
        parts[1:] = [members.get(p, p) for p in parts[1:]]
        return "state." + ".".join(parts)

    def player(m):
        return "player." + types.get(m.group(1), m.group(1)) + "." + fields.get(m.group(2), m.group(2))

    def component_word(m):
        return m.group(1) + types.get(m.group(2), m.group(2))

    def field_filter(m):
        return fields.get(m.group(1), m.group(1)) + "="

    out = []
    for line in text.split("\n"):
        if line.lstrip().startswith("#"):
            out.append(line)
            continue
        line = re.sub(r"@(\w+)\.(\w+)", press, line)
        line = re.sub(r"\bstate\.([\w.]+)", state_path, line)
        line = re.sub(r"\bplayer\.(\w+)\.(\w+)", player, line)
        line = re.sub(r"\b(count |nearest )(\w+)", component_word, line)
        line = re.sub(r"\b(\w+)=", field_filter, line)
        out.append(line)
    return "\n".join(out)


def migrate_content(text, tables):
    types, fields, operations, _, _ = tables
    doc = json.loads(text)

    def walk(node):
        if isinstance(node, dict):
            if isinstance(node.get("type"), str):
                node["type"] = types.get(node["type"], node["type"])
                if isinstance(node.get("fields"), dict):
                    node["fields"] = {fields.get(k, k): v for k, v in node["fields"].items()}
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for i, v in enumerate(node):
                m = re.fullmatch(r"(\w+)\.(\w+)(\(.*\))?", v) if isinstance(v, str) else None
                if m and m.group(1) in types:
                    t, op = call(types, operations, m.group(1), m.group(2))
                    node[i] = t + "." + op + (m.group(3) or "")
                else:
                    walk(v)

    walk(doc)
    return json.dumps(doc, ensure_ascii=False, indent=2) + "\n"


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: migrate-names.py ALIASES.json FILE...")
    tables = load(sys.argv[1])
    for path in sys.argv[2:]:
        text = open(path, encoding="utf-8").read()
        new = migrate_content(text, tables) if path.endswith(".json") else migrate_play(text, tables)
        if new != text:
            open(path, "w", encoding="utf-8").write(new)
            print(path)


main()
