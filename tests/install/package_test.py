#!/usr/bin/env python3
"""Builds the Debian package from the build folder, as `make deb` does, and checks what apt will
see: the name and version, the runtime packages it depends on and the files it brings.

Environment:
  FORMELION_BUILD_DIR   the configured and built build folder
  FORMELION_VERSION     the version the package must carry
"""

import os
import shutil
import subprocess
import sys
import tempfile

# A fresh Debian 12 needs these for the designer, its preview and the command-line tool.
RUNTIME_PACKAGES = ["libqt6widgets6", "libqt6xml6", "libqt6network6", "libqt6webenginewidgets6",
                    "libqt6webenginecore6-bin", "libcurl4", "libjpeg62-turbo", "libpng16-16"]
FILES = ["./usr/bin/formelion", "./usr/bin/formelion-cli",
         "./usr/share/formelion/vornform.swf", "./usr/share/formelion/vornform.js",
         "./usr/share/formelion/php/vornform.php",
         "./usr/share/formelion/Templates/contact.xml",
         "./usr/share/applications/example.zentorix.Formelion.desktop",
         "./usr/share/metainfo/example.zentorix.Formelion.metainfo.xml",
         "./usr/share/icons/hicolor/scalable/apps/example.zentorix.Formelion.svg",
         "./usr/share/man/man1/formelion.1.gz", "./usr/share/man/man1/formelion-cli.1.gz"]


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        sys.exit(f"FAIL: {' '.join(command)} ended with {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def main():
    build = os.environ["FORMELION_BUILD_DIR"]
    version = os.environ["FORMELION_VERSION"]
    failures = []
    out = tempfile.mkdtemp(prefix="formelion-package-")
    try:
        run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
        packages = [name for name in os.listdir(out) if name.endswith(".deb")]
        if len(packages) != 1:
            sys.exit(f"FAIL: CPack made {packages}, not one Debian package")
        package = os.path.join(out, packages[0])
        if packages[0] != f"formelion_{version}_amd64.deb":
            failures.append(f"the package is named {packages[0]}")

        fields = dict(line.split(": ", 1) for line in run(
            ["dpkg-deb", "--field", package, "Package", "Version", "Depends"]).splitlines())
        if (fields.get("Package"), fields.get("Version")) != ("formelion", version):
            failures.append(f"the package is {fields.get('Package')} {fields.get('Version')}")
        depends = {dependency.split()[0] for dependency in fields.get("Depends", "").split(", ")}
        missing = [name for name in RUNTIME_PACKAGES if name not in depends]
        if missing:
            failures.append(f"Depends lacks {missing}: {fields.get('Depends')}")

        contents = [line.split()[-1] for line in run(["dpkg-deb", "--contents", package]).splitlines()]
        missing = [name for name in FILES if name not in contents]
        if missing:
            failures.append(f"the package lacks {missing}")
        strays = [name for name in contents if not name.startswith("./usr/")]
        if strays:
            failures.append(f"the package installs outside /usr: {strays}")
    finally:
        shutil.rmtree(out, ignore_errors=True)
    for failure in failures:
        print(f"FAIL: {failure}")
    if not failures:
        print("PASS: the Debian package depends on the runtime packages and brings every file")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
