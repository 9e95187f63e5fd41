"""Prints what Stempelix's window shows, read from the accessibility tree: the file list's
selected names and the directory the tree highlights, one line each ("Dateiliste: a.jpg b.jpg",
"Verzeichnisbaum: Bilder"); nothing while no Stempelix window is there."""
import pyatspi


def walk(node, found):
    try:
        role, name = node.getRoleName(), node.name
    except Exception:
        return
    if role == "list" and name == "Dateiliste":
        found["Dateiliste"] = [c.name for c in node if c.getState().contains(pyatspi.STATE_SELECTED)]
        return
    if role == "tree" and name == "Verzeichnisbaum":
        found["Verzeichnisbaum"] = [c.name for c in node
                                    if c.getRoleName() == "table cell" and c.getState().contains(pyatspi.STATE_SELECTED)]
        return
    for child in node:
        walk(child, found)


found = {}
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "Stempelix":
        walk(app, found)
for key in ("Dateiliste", "Verzeichnisbaum"):
    if key in found:
        print(f"{key}: {' '.join(found[key])}")
