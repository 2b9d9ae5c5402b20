"""HTML and Markdown for notebooks: relations as tables (cut at a row limit,
with a note), diagnostics in red with a caret under the column, plans as
nested trees."""

from html import escape
from typing import Iterable, List, Sequence

from . import _messages

_TABLE_STYLE = "border-collapse: collapse; font-family: monospace"
_CELL_STYLE = "border: 1px solid #ccc; padding: 2px 6px; text-align: left"


def _cell(value) -> str:
    # NULL stands apart from an empty text.
    if value is None:
        return '<i style="color: #999">NULL</i>'
    return escape(str(value))


def _cut_note(shown: int, rows: int, maxrows: int) -> str:
    return _messages.ROWS_LEFT_OUT.format(shown=shown, rows=rows, left=rows - shown, maxrows=maxrows)


def relation_html(name: str, columns: Sequence[tuple], rows: List[tuple], total: int, maxrows: int) -> str:
    head = "".join(
        f'<th style="{_CELL_STYLE}" title="{escape(kind)}">{escape(column)}</th>' for column, kind in columns
    )
    body = "".join(
        "<tr>" + "".join(f'<td style="{_CELL_STYLE}">{_cell(value)}</td>' for value in row) + "</tr>"
        for row in rows
    )
    caption = f"<caption style=\"text-align: left\"><b>{escape(name)}</b></caption>"
    html = f'<table class="relsh" style="{_TABLE_STYLE}">{caption}<thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>'
    if len(rows) < total:
        html += f'<p class="relsh-note"><i>{escape(_cut_note(len(rows), total, maxrows))}</i></p>'
    return html


def _markdown_cell(value) -> str:
    if value is None:
        return ""
    return str(value).replace("\\", "\\\\").replace("|", "\\|").replace("\n", " ")


def relation_markdown(name: str, columns: Sequence[tuple], rows: List[tuple], total: int, maxrows: int) -> str:
    lines = [f"**{_markdown_cell(name)}**", ""]
    lines.append("| " + " | ".join(_markdown_cell(column) for column, _ in columns) + " |")
    lines.append("|" + "---|" * len(columns))
    lines.extend("| " + " | ".join(_markdown_cell(value) for value in row) + " |" for row in rows)
    if len(rows) < total:
        lines += ["", f"*{_cut_note(len(rows), total, maxrows)}*"]
    return "\n".join(lines) + "\n"


def diagnostics_html(diagnostics: Iterable) -> str:
    parts = []
    for each in diagnostics:
        colour = "#c00" if each.severity == "error" else "#a60"
        caret = each.caret()
        block = escape(str(each))
        if caret:
            block += "\n" + escape(caret)
        parts.append(f'<pre class="relsh-diagnostic" style="color: {colour}; margin: 0">{block}</pre>')
    return "".join(parts)


def plan_html(node) -> str:
    figures = []
    if node.columns:
        figures.append("[" + ", ".join(node.columns) + "]")
    if node.rows is not None:
        figures.append(f"rows {node.rows}")
    if node.time_us is not None:
        figures.append(f"{node.time_us:.0f} µs")
    line = f"<code>{escape(node.label)}</code> <span style=\"color: #666\">{escape('  '.join(figures))}</span>"
    if not node.children:
        return f"<li>{line}</li>"
    children = "".join(plan_html(child) for child in node.children)
    return f"<li><details open><summary>{line}</summary><ul>{children}</ul></details></li>"
