"""Prints where this interpreter's site-packages stand below PREFIX.

    site_packages.py PREFIX

The interpreter's own folder for packages when it lies below PREFIX (Debian's
/usr/local/lib/python3.X/dist-packages below /usr/local), else the layout of
an installation at PREFIX (lib/python3.X/site-packages).
"""

import os
import sys
import sysconfig


def main():
    prefix = os.path.normpath(sys.argv[1])
    own = os.path.normpath(sysconfig.get_path("platlib"))
    if own.startswith(prefix + os.sep):
        print(os.path.relpath(own, prefix))
        return
    layout = sysconfig.get_path("platlib", "posix_prefix", vars={"platbase": prefix, "base": prefix})
    print(os.path.relpath(layout, prefix))

if __name__ == "__main__":
    main()
