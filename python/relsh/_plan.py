"""A plan as relsh's .explain prints it, read into a tree: one node a line,
indented by two blanks a level; each line holds the node's label, its
columns in brackets and, once evaluated, "rows N" and a time in µs."""

import re
from dataclasses import dataclass, field
from typing import List, Optional

from . import _render

_LINE = re.compile(
    r"^(?P<indent> *)(?P<label>\S.*?) {2,}\[(?P<columns>.*)\]"
    r"(?: {2,}rows (?P<rows>\d+)(?: {2,}(?P<us>\d+(?:\.\d+)?) µs)?)?$"
)


@dataclass
class PlanNode:
    label: str
    columns: List[str]
    rows: Optional[int] = None
    time_us: Optional[float] = None
    children: List["PlanNode"] = field(default_factory=list)

    def walk(self):
        """This node, then every node below it, depth first in order."""
        yield self
        for child in self.children:
            yield from child.walk()


class Plan:
    """The plan of one expression: `root` is its top node, `text` the lines
    .explain prints."""

    def __init__(self, text: str):
        self.text = text
        self.root = parse_plan(text)

    def __str__(self) -> str:
        return self.text

    def __repr__(self) -> str:
        return f"Plan({self.root.label if self.root else ''!r})"

    def _repr_html_(self) -> str:
        if self.root is None:
            return "<pre></pre>"
        return f'<ul class="relsh-plan" style="font-family: monospace">{_render.plan_html(self.root)}</ul>'

    def _repr_markdown_(self) -> str:
        return "```\n" + self.text + "```\n"


def parse_plan(text: str) -> Optional[PlanNode]:
    """The tree of .explain's lines; lines of another shape are passed over."""
    root = None
    stack: List[tuple] = []  # (depth, node) of the path to the last node
    for line in text.splitlines():
        match = _LINE.match(line)
        if not match:
            continue
        depth = len(match["indent"]) // 2
        columns = [name for name in match["columns"].split(", ") if name]
        node = PlanNode(
            match["label"],
            columns,
            int(match["rows"]) if match["rows"] else None,
            float(match["us"]) if match["us"] else None,
        )
        while stack and stack[-1][0] >= depth:
            stack.pop()
        if stack:
            stack[-1][1].children.append(node)
        elif root is None:
            root = node
        stack.append((depth, node))
    return root
