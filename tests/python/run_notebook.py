"""Runs a notebook in a real kernel of this interpreter and fails on any
cell that raised, except those tagged "raises-exception".

    run_notebook.py NOTEBOOK

The kernel is this interpreter's ipykernel (a kernel description of its own, so
that no other python3 on PATH is started), in a scratch working directory,
with this process's environment (PYTHONPATH finds the module).
"""

import json
import os
import sys
import tempfile

import nbclient
import nbformat


def kernel_spec(folder):
    kernel_folder = os.path.join(folder, "kernels", "relsh-test")
    os.makedirs(kernel_folder)
    with open(os.path.join(kernel_folder, "kernel.json"), "w") as out:
        argv = [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"]
        json.dump({"argv": argv, "display_name": "relsh test", "language": "python"}, out)


def main():
    notebook = nbformat.read(sys.argv[1], as_version=4)
    with tempfile.TemporaryDirectory() as scratch:
        kernel_spec(scratch)
        os.environ["JUPYTER_PATH"] = scratch
        client = nbclient.NotebookClient(
            notebook, kernel_name="relsh-test", timeout=120, resources={"metadata": {"path": scratch}}
        )
        try:
            client.execute()
        except nbclient.exceptions.CellExecutionError as error:
            print(error)
            return 1
    cells = [cell for cell in notebook.cells if cell.cell_type == "code"]
    errors = [cell for cell in cells if any(out.output_type == "error" for out in cell.get("outputs", []))]
    allowed = [cell for cell in errors if "raises-exception" in cell.metadata.get("tags", [])]
    print(f"{len(cells)} code cells ran, {len(allowed)} raised as their tag allows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
