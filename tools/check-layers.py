#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder above its own layer.

The layers are the table under "## Layers" in docs/architecture.md: a folder may include its own
files and those of the layers below it; folders that share a layer never include one another.
Usage: check-layers.py [repository root]
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER_ROW = re.compile(r'^\|\s*(\d+)\s*\|([^|]*)\|')


def read_layers(architecture):
    """Each folder (relative to src/) with its layer number, from the document's table."""
    layers = {}
    in_section = False
    for line in architecture.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            continue
        row = LAYER_ROW.match(line) if in_section else None
        if row:
            for folder in re.findall(r"`src/([^`]+)`", row.group(2)):
                layers[folder.rstrip("/")] = int(row.group(1))
    return layers


def folder_of(path, layers):
    """The deepest folder of the table that holds path (relative to src/), or None."""
    parts = Path(path).parent.parts
    for depth in range(len(parts), 0, -1):
        folder = "/".join(parts[:depth])
        if folder in layers:
            return folder
    return None


def faults(root):
    layers = read_layers(root / "docs" / "architecture.md")
    if not layers:
        yield "docs/architecture.md has no layer table under \"## Layers\""
        return
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        name = path.relative_to(root).as_posix()
        own = folder_of(path.relative_to(src), layers)
        if own is None:
            yield f"{name}: its folder is in no layer of docs/architecture.md"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue  # system and generated files, and files beside this one
            included = match.group(1)
            target = folder_of(included, layers)
            if target is None:
                yield f'{name}:{number}: includes "{included}", which is in no layer'
            elif target != own and layers[target] >= layers[own]:
                yield (f'{name}:{number}: includes "{included}": {own} (layer {layers[own]}) '
                       f"may include only folders of lower layers, not {target} "
                       f"(layer {layers[target]})")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    found = list(faults(root))
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
