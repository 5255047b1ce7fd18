"""Writing layout files: one JSON file each, the same bytes on every run."""
import json
import os


def write_layouts(out_dir, layouts, indent):
    """Write (relative path, layout) pairs under out_dir; return the relative paths."""
    written = []
    for rel, layout in layouts:
        path = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(layout, indent=indent) + "\n")
        written.append(rel)
    return written
