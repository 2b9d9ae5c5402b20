"""Builds the extension relsh._relsh with the CMake project around this
folder (its target relsh_python), for the interpreter that runs this script,
and puts it beside the package's Python files. Nothing is downloaded: CMake,
a C++20 compiler, pybind11 and the interpreter's headers must be there.
The build runs on CMAKE_BUILD_PARALLEL_LEVEL jobs (default 4)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
PROJECT = HERE.parent


def project_version():
    text = (PROJECT / "CMakeLists.txt").read_text()
    return re.search(r"project\(relsh VERSION ([0-9.]+)", text).group(1)


class BuildWithCMake(build_ext):
    def build_extension(self, extension):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(PROJECT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release", "-DRELSH_PYTHON=ON", f"-DRELSH_PYTHON_EXECUTABLE={sys.executable}",
            "-DBUILD_TESTING=OFF", "-DRELSH_BENCH=OFF", "-DRELSH_WERROR=OFF",
        ]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", str(build), "--target", "relsh_python", "-j", jobs], check=True)
        [built] = (build / "python" / "relsh").glob("_relsh*" + os.path.splitext(self.get_ext_filename("x"))[1])
        target = pathlib.Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    packages=["relsh"],
    package_data={"relsh": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("relsh._relsh", sources=[])],
    cmdclass={"build_ext": BuildWithCMake},
)
