#!/usr/bin/env python3
"""Installs the build into a temporary DESTDIR, makes the installed tree read-only and uses it as
a new user would: the command-line tool publishes a new form and a template with the web runtime
found in the installation, and the designer starts on an X server of its own and shows its main
window and the quick tips, each with the application's icon. Then nothing under the installation
may have changed. The desktop entry, the AppStream metadata and the manual pages are checked with
the desktops' own validators, and the manual page of the tool with its every command and option.

Environment:
  FORMELION_BUILD_DIR   the configured and built build folder
  FORMELION_VERSION     the version the programs and the metadata must carry
"""

import gzip
import hashlib
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))
APP_ID = "example.zentorix.Formelion"
TITLE = "Zentorix Flash Formelion"
# Time for the designer to show its windows on a machine busy with other builds; the wait ends as
# soon as they are there.
WINDOWS_DEADLINE = 180


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


def run(command, env=None):
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=300)
    check(result.returncode == 0,
          f"{' '.join(command)} ended with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result


def install(build, dest):
    env = dict(os.environ, DESTDIR=dest)
    run(["cmake", "--install", build, "--prefix", "/usr"], env=env)
    return os.path.join(dest, "usr")


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def check_layout(prefix):
    for program in ("formelion", "formelion-cli"):
        path = os.path.join(prefix, "bin", program)
        check(os.access(path, os.X_OK), f"bin/{program} is not installed as a program")
    data = os.path.join(prefix, "share", "formelion")
    installed = files_below(data)
    shipped = files_below(os.path.join(SOURCE_ROOT, "data"))
    check(shipped <= installed, f"data files not installed: {sorted(shipped - installed)}")
    for built in ("vornform.swf", "vornform.js", "ruffle/ruffle.js"):
        check(built in installed, f"share/formelion/{built} is not installed")
    # Only data: not the programs, not what a run of the program leaves in its folder.
    strays = [name for name in installed
              if name.split("/")[0] in ("formelion", "formelion-cli", "Temp", "mri.txt",
                                        "tips2.txt") or name.endswith(".map")]
    check(not strays, f"not data, yet installed: {strays}")


def check_desktop_files(dest, prefix, version):
    share = os.path.join(prefix, "share")
    entry = os.path.join(share, "applications", APP_ID + ".desktop")
    run(["desktop-file-validate", entry])
    with open(entry, encoding="utf-8") as file:
        keys = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
    program = keys.get("Exec", "").split()[0]
    check(program == "formelion" and os.access(os.path.join(prefix, "bin", program), os.X_OK),
          f"the desktop entry starts {program}, not the installed designer")
    check(keys.get("Icon") == APP_ID, "the desktop entry names another icon")
    icons = os.path.join(share, "icons", "hicolor")
    expected = [f"{size}x{size}/apps/{APP_ID}.png" for size in (16, 24, 32, 48, 64, 128, 256)]
    expected.append(f"scalable/apps/{APP_ID}.svg")
    missing = [icon for icon in expected if not os.path.isfile(os.path.join(icons, icon))]
    check(not missing, f"icons not installed: {missing}")

    # Checks the metadata together with the desktop entry and the icon it names.
    run(["appstreamcli", "validate-tree", "--no-net", dest])
    metainfo = ElementTree.parse(os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"))
    releases = metainfo.getroot().findall("releases/release")
    check(releases and releases[0].get("version") == version,
          f"the newest release of the metadata is not {version}: add its release notes")


def check_manual_pages(prefix, commands, options):
    pages = os.path.join(prefix, "share", "man", "man1")
    for page in ("formelion.1.gz", "formelion-cli.1.gz"):
        with gzip.open(os.path.join(pages, page), "rt", encoding="utf-8") as file:
            text = file.read()
        result = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8"], input=text,
                                capture_output=True, text=True)
        check(result.returncode == 0 and not result.stderr, f"{page}: {result.stderr}")
        if page.startswith("formelion-cli"):
            undocumented = [name for name in commands if not re.search(rf"^\.BI? {name}\b", text,
                                                                     re.MULTILINE)]
            check(not undocumented, f"commands missing from {page}: {undocumented}")
            as_written = {option: re.escape(option.replace("-", "\\-")) for option in options}
            undocumented = [option for option, written in as_written.items()
                            if not re.search(rf"^\.B[IR]? {written}\b", text, re.MULTILINE)]
            check(not undocumented, f"options missing from {page}: {undocumented}")


def make_read_only(root):
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            path = os.path.join(folder, name)
            os.chmod(path, stat.S_IMODE(os.lstat(path).st_mode) & ~0o222)
    os.chmod(root, stat.S_IMODE(os.stat(root).st_mode) & ~0o222)


def make_writable(root):
    os.chmod(root, stat.S_IMODE(os.stat(root).st_mode) | 0o200)
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            path = os.path.join(folder, name)
            os.chmod(path, stat.S_IMODE(os.lstat(path).st_mode) | 0o200)


def snapshot(root):
    """Every entry below root with its kind, mode, time and content: root may write anyway."""
    entries = {}
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            digest = ""
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as file:
                    digest = hashlib.sha256(file.read()).hexdigest()
            entries[os.path.relpath(path, root)] = (info.st_mode, info.st_mtime_ns, digest)
    return entries


def new_user(scratch):
    """The environment of a user who has never run the program."""
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(home)
    os.mkdir(runtime, 0o700)
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("XDG_", "FORMELION_", "QT_", "WAYLAND_", "DISPLAY"))}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
    return env


def read(path):
    with open(path, "rb") as file:
        return file.read()


def check_cli(prefix, env, scratch, version):
    cli = os.path.join(prefix, "bin", "formelion-cli")
    data = os.path.join(prefix, "share", "formelion")
    check(run([cli, "--version"], env).stdout.strip() == f"formelion-cli {version}",
          "formelion-cli --version does not print its version")
    usage = re.findall(r"^  formelion-cli (.+)", run([cli, "--help"], env).stdout, re.MULTILINE)
    commands = [line.split()[0] for line in usage]
    options = sorted(set(re.findall(r"\[(--[a-z-]+)", "\n".join(usage))))
    check("new" in commands and "publish" in commands, "formelion-cli --help lists no commands")

    empty = os.path.join(scratch, "new-form")
    contact = os.path.join(scratch, "contact-form")
    for folder in (empty, contact):
        os.mkdir(folder)
    new = run([cli, "new", empty], env)
    published = run([cli, "publish", os.path.join(data, "Templates", "contact.xml"), contact], env)
    for result, folder, stem in ((new, empty, "myform"), (published, contact, "contact")):
        check(not result.stderr, f"formelion-cli wrote on standard error: {result.stderr}")
        written = result.stdout.split()
        for name in (stem + ".xml", stem + ".html", stem + ".swf", stem + ".php", "vornform.js"):
            path = os.path.join(folder, name)
            check(path in written and os.path.isfile(path), f"{path} was not published")
        for published, installed in ((stem + ".swf", "vornform.swf"), ("vornform.js", "vornform.js")):
            check(read(os.path.join(folder, published)) == read(os.path.join(data, installed)),
                  f"the published {published} is not the installation's {installed}")
        check(b'src="vornform.js"' in read(os.path.join(folder, stem + ".html")),
              f"the page {stem}.html does not load the web runtime")
    check(read(os.path.join(empty, "myform.php")) == read(os.path.join(data, "php", "vornform.php")),
          "the new form's handler is not the installation's template")
    # The tool only reads: making the user's application folder is the designer's work.
    check(not os.path.exists(os.path.join(env["HOME"], ".local", "share", "formelion")),
          "formelion-cli made the user's application folder")
    return commands, options


class XServer:
    def __init__(self):
        reader, writer = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(writer,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        with os.fdopen(reader) as display:
            number = display.readline().strip()
        check(number, "Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


def windows_of(display, process):
    """The designer's windows that are shown, by their captions; the desktop's title of a
    dialog adds the application's name to its caption."""
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                            "--name", "."], env=env, capture_output=True, text=True)
    windows = {}
    for window in found.stdout.split():
        name = subprocess.run(["xdotool", "getwindowname", window], env=env, capture_output=True,
                              text=True).stdout.strip()
        windows[name.split(" \u2014 ")[0]] = window
    return windows


def check_designer(prefix, env, scratch):
    server = XServer()
    log = open(os.path.join(scratch, "designer.log"), "w+")
    designer = subprocess.Popen(
        [os.path.join(prefix, "bin", "formelion")],
        env=dict(env, DISPLAY=server.display, QT_QPA_PLATFORM="xcb",
                 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"),
        stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    try:
        deadline = time.monotonic() + WINDOWS_DEADLINE
        windows = {}
        while not {TITLE, "Quick Tips"} <= windows.keys():
            if designer.poll() is not None or time.monotonic() > deadline:
                log.seek(0)
                raise Failed(f"the designer showed only {sorted(windows)}:\n{log.read()}")
            time.sleep(0.2)
            windows = windows_of(server.display, designer)
        for title in (TITLE, "Quick Tips"):
            icon = subprocess.run(["xprop", "-id", windows[title], "_NET_WM_ICON"],
                                  env=dict(os.environ, DISPLAY=server.display),
                                  capture_output=True, text=True).stdout
            check("Icon (" in icon, f"the window \"{title}\" has no icon")
    finally:
        if designer.poll() is None:
            os.killpg(designer.pid, signal.SIGTERM)
            designer.wait(timeout=60)
        server.stop()
        log.close()

    folder = os.path.join(env["HOME"], ".local", "share", "formelion")
    for working in ("Temp", "php", "Templates", "Backgrounds", "Buttons"):
        check(os.path.isdir(os.path.join(folder, working)),
              f"the user's application folder has no {working}")
    check(read(os.path.join(folder, "Temp", "local.html")) ==
          read(os.path.join(prefix, "share", "formelion", "local.html")),
          "the preview page in Temp is not the installation's")


def main():
    build = os.environ["FORMELION_BUILD_DIR"]
    version = os.environ["FORMELION_VERSION"]
    scratch = tempfile.mkdtemp(prefix="formelion-install-")
    dest = os.path.join(scratch, "dest")
    try:
        prefix = install(build, dest)
        check_layout(prefix)
        check_desktop_files(dest, prefix, version)
        make_read_only(dest)
        before = snapshot(dest)
        env = new_user(scratch)
        commands, options = check_cli(prefix, env, scratch, version)
        check_manual_pages(prefix, commands, options)
        check_designer(prefix, env, scratch)
        after = snapshot(dest)
        changed = sorted(name for name in before.keys() | after.keys()
                         if before.get(name) != after.get(name))
        check(not changed, f"written under the installation: {changed}")
    except Failed as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        if os.path.isdir(dest):
            make_writable(dest)
        shutil.rmtree(scratch, ignore_errors=True)
    print("PASS: installed, used as a new user, and the installation untouched")
    return 0


if __name__ == "__main__":
    sys.exit(main())
