"""What GLib makes of the installed desktop files (see desktop_entry.sh).

  entry PREFIX                 the menu entry through Gio.DesktopAppInfo
  folders PREFIX               folders and other types: who is default, who is offered
  menus PREFIX WORK FILE FILE  the context-menu entries for a table of selections, and what the
                               shared actions format starts for two files
"""
import os
import shutil
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

APP_ID = "org.stempelix.Stempelix.desktop"
MENU_NAME = "Zeit ändern mit Stempelix"
failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def load(app_id):
    # PyGObject raises where the C constructor answers NULL.
    try:
        return Gio.DesktopAppInfo.new(app_id)
    except TypeError:
        return None


def entry(prefix):
    info = load(APP_ID)
    if info is None:
        failures.append(f"GLib does not load {APP_ID} from {prefix}/share/applications")
        return
    check(info.get_filename() == f"{prefix}/share/applications/{APP_ID}", f"loaded from {info.get_filename()}")
    check(info.get_name() == "Stempelix", f"name {info.get_name()!r}")
    check(info.get_executable() == "Stempelix", f"executable {info.get_executable()!r}")
    check(info.get_commandline() == "Stempelix %F", f"command line {info.get_commandline()!r}")
    check(info.supports_files(), "takes no files")
    check(info.should_show(), "hidden from menus")
    check(info.get_startup_wm_class() == "Stempelix", f"window class {info.get_startup_wm_class()!r}")
    check(info.get_categories() == "Utility;", f"categories {info.get_categories()!r}")
    check(any(a.get_id() == APP_ID for a in Gio.AppInfo.get_all()), "not among all applications")
    # TryExec is a program name: without the program on the PATH the entry is dropped.
    os.environ["PATH"] = "/usr/bin:/bin"
    check(load(APP_ID) is None, "loaded although Stempelix is not on the PATH")


def folders(prefix):
    default = Gio.AppInfo.get_default_for_type("inode/directory", False)
    check(default is not None and default.get_id() == "pcmanfm-qt.desktop",
          f"GLib's default for folders is {default.get_id() if default else None}")
    # Stempelix claims no type: it never becomes any type's default, folders' or images'.
    for mime in ("inode/directory", "image/jpeg", "image/png", "text/plain", "application/octet-stream"):
        offered = [a.get_id() for a in Gio.AppInfo.get_all_for_type(mime)]
        check(APP_ID not in offered, f"offered for {mime}: {offered}")


# The selections a user makes in a file manager, and which of the two entries (files, folder) each
# format must show for them.
SELECTIONS = [
    ("one file", ["f"], {"files"}),
    ("two files of one folder", ["f", "f"], {"files"}),
    ("one folder", ["d"], {"folder"}),
    ("two folders", ["d", "d"], set()),
    ("a file and a folder", ["f", "d"], set()),
]


def key_file(path):
    kf = GLib.KeyFile()
    kf.load_from_file(path, GLib.KeyFileFlags.NONE)
    return kf


def get(kf, group, key, default=None):
    try:
        return kf.get_string(group, key)
    except GLib.Error:
        return default


def get_list(kf, group, key):
    try:
        return kf.get_string_list(group, key)
    except GLib.Error:
        return None


def locale_name(kf, group):
    return kf.get_locale_string(group, "Name", "de_DE.UTF-8")


def mime_matches(mime, kinds):
    # all/allfiles: no folder; all/all: anything; inode/directory: folders only.
    if mime in ("all/all", "*"):
        return True
    if mime == "all/allfiles":
        return all(k == "f" for k in kinds)
    if mime == "inode/directory":
        return all(k == "d" for k in kinds)
    return False


def dolphin_shows(kf, kinds, where):
    group = "Desktop Entry"
    check(get(kf, group, "Type") == "Service", f"{where}: Type is not Service")
    check("KonqPopupMenu/Plugin" in (get_list(kf, group, "X-KDE-ServiceTypes") or []), f"{where}: no service type")
    check("file" in (get_list(kf, group, "X-KDE-Protocols") or []), f"{where}: not for local files")
    check(shutil.which(get(kf, group, "TryExec", "")) is not None, f"{where}: TryExec names no program on the PATH")
    actions = get_list(kf, group, "Actions") or []
    check(len(actions) == 1, f"{where}: actions {actions}")
    for action in actions:
        g = f"Desktop Action {action}"
        check(locale_name(kf, g) == MENU_NAME, f"{where}: action named {locale_name(kf, g)!r}")
        check(get(kf, g, "Exec") == "Stempelix %F", f"{where}: action starts {get(kf, g, 'Exec')!r}")
        check(get(kf, g, "Icon") == "stempelix", f"{where}: icon {get(kf, g, 'Icon')!r}")
    required = get(kf, group, "X-KDE-RequiredNumberOfUrls")
    if required is not None and len(kinds) != int(required):
        return False
    return any(mime_matches(m, kinds) for m in (get_list(kf, group, "MimeType") or []))


def nemo_shows(kf, kinds, where):
    group = "Nemo Action"
    check(kf.get_boolean(group, "Active"), f"{where}: not active")
    check(locale_name(kf, group) == MENU_NAME, f"{where}: named {locale_name(kf, group)!r}")
    check(get(kf, group, "Exec") == "Stempelix %F", f"{where}: starts {get(kf, group, 'Exec')!r}")
    check(get(kf, group, "Icon-Name") == "stempelix", f"{where}: icon {get(kf, group, 'Icon-Name')!r}")
    # Nemo puts the paths in unquoted unless told: a path with a space would come as two names.
    check(get(kf, group, "Quote") == "double", f"{where}: paths not quoted")
    for program in get_list(kf, group, "Dependencies") or []:
        check(shutil.which(program) is not None, f"{where}: depends on {program}, which is not on the PATH")
    selection = get(kf, group, "Selection", "").lower()
    count_ok = {"s": len(kinds) == 1, "m": len(kinds) > 1, "notnone": len(kinds) > 0, "any": True,
                "none": len(kinds) == 0}.get(selection)
    check(count_ok is not None, f"{where}: Selection={selection}")
    extensions = [e.lower() for e in get_list(kf, group, "Extensions") or []]
    kind_ok = ("any" in extensions or ("dir" in extensions and all(k == "d" for k in kinds))
               or ("nodirs" in extensions and all(k == "f" for k in kinds)))
    return bool(count_ok) and kind_ok


def selection_count_matches(text, count):
    op, number = text[0], int(text[1:])
    return {"<": count < number, "=": count == number, ">": count > number}[op]


def shared_actions_shows(kf, kinds, where):
    group = "Desktop Entry"
    check(get(kf, group, "Type") == "Action", f"{where}: Type is not Action")
    check(locale_name(kf, group) == MENU_NAME, f"{where}: named {locale_name(kf, group)!r}")
    check(get(kf, group, "Icon") == "stempelix", f"{where}: icon {get(kf, group, 'Icon')!r}")
    check(kf.get_boolean(group, "TargetContext"), f"{where}: not in the context menu")
    profiles = get_list(kf, group, "Profiles") or []
    check(len(profiles) == 1, f"{where}: profiles {profiles}")
    shown = False
    for profile in profiles:
        g = f"X-Action-Profile {profile}"
        check(get(kf, g, "Exec") == "Stempelix %F", f"{where}: starts {get(kf, g, 'Exec')!r}")
        check(shutil.which(get(kf, g, "TryExec", "")) is not None, f"{where}: TryExec names no program on the PATH")
        check("file" in (get_list(kf, g, "Schemes") or []), f"{where}: not for local files")
        count = get(kf, g, "SelectionCount", ">0")
        check(count[:1] in "<=>" and count[1:].isdigit(), f"{where}: SelectionCount={count}")
        if selection_count_matches(count, len(kinds)) and any(
                mime_matches(m, kinds) for m in get_list(kf, g, "MimeTypes") or []):
            shown = True
    return shown


def shared_actions_launch(kf, work, files):
    # As libfm-qt starts an action: %F becomes the shell-quoted paths, the line is spawned.
    profile = get_list(kf, "Desktop Entry", "Profiles")[0]
    line = get(kf, f"X-Action-Profile {profile}", "Exec").replace(
        "%F", " ".join(GLib.shell_quote(f) for f in files))
    GLib.spawn_command_line_async(line)
    written = os.path.join(work, "arguments")
    for _ in range(100):
        if os.path.exists(written):
            break
        time.sleep(0.1)
    got = open(written, encoding="utf-8").read().splitlines() if os.path.exists(written) else None
    check(got == list(files), f"the files action started Stempelix with {got}")


def nemo_arguments(kf, files):
    # As Nemo starts an action: %F becomes the paths, each in the quotes Quote= names, and the
    # line is split as a shell splits it.
    quote = {"double": '"', "single": "'", "backtick": "`"}.get(get(kf, "Nemo Action", "Quote", ""), "")
    line = get(kf, "Nemo Action", "Exec").replace("%F", " ".join(quote + f + quote for f in files))
    return GLib.shell_parse_argv(line)[1][1:]


def menus(prefix, work, files):
    share = f"{prefix}/share"
    formats = [
        ("Dolphin", f"{share}/kio/servicemenus/stempelix-%s.desktop", dolphin_shows),
        ("Nemo", f"{share}/nemo/actions/stempelix-%s.nemo_action", nemo_shows),
        ("file-manager actions", f"{share}/file-manager/actions/stempelix-%s.desktop", shared_actions_shows),
    ]
    for fmt, pattern, shows in formats:
        entries = {}
        for which in ("files", "folder"):
            path = pattern % which
            if not os.path.isfile(path):
                failures.append(f"{fmt}: {path} is not installed")
                continue
            entries[which] = key_file(path)
        for label, kinds, expected in SELECTIONS:
            got = {which for which, kf in entries.items() if shows(kf, kinds, f"{fmt} {which}")}
            check(got == expected, f"{fmt}, {label}: shows {sorted(got)}, not {sorted(expected)}")
    shared_actions_launch(key_file(f"{share}/file-manager/actions/stempelix-files.desktop"), work, files)
    got = nemo_arguments(key_file(f"{share}/nemo/actions/stempelix-files.nemo_action"), files)
    check(got == list(files), f"the Nemo action starts Stempelix with {got}")


def main():
    mode = sys.argv[1]
    if mode == "entry":
        entry(sys.argv[2])
    elif mode == "folders":
        folders(sys.argv[2])
    elif mode == "menus":
        menus(sys.argv[2], sys.argv[3], sys.argv[4:])
    for f in dict.fromkeys(failures):
        print(f"FAIL: {f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
