"""What went wrong, and where: diagnostics and the exception that carries them."""

from dataclasses import dataclass
from typing import List, Sequence


@dataclass(frozen=True)
class Diagnostic:
    """One diagnostic: where (source, 1-based line and column; 0 when not
    known) and what (severity "error", "warning" or "note", and its text).
    `statement` is the line that the column points into."""

    source: str
    line: int
    column: int
    severity: str
    text: str
    statement: str = ""

    def __str__(self) -> str:
        place = self.source
        if self.line:
            place += f":{self.line}"
            if self.column:
                place += f":{self.column}"
        return f"{place}: {self.severity}: {self.text}"

    def caret(self) -> str:
        """The statement with a caret under the column ("" without either)."""
        if not self.statement or not self.column:
            return ""
        prefix = self.statement.encode("utf-8", "surrogateescape")[: self.column - 1]
        width = len(prefix.decode("utf-8", "replace"))
        return f"{self.statement}\n{' ' * width}^"


def diagnostics_from(tuples: Sequence[tuple]) -> List[Diagnostic]:
    return [Diagnostic(*each) for each in tuples]


class Error(Exception):
    """A statement failed. `diagnostics` say what and where (errors first in
    the order reported, with any warnings beside them); `results` hold what
    the statements before it showed."""

    def __init__(self, diagnostics: Sequence[Diagnostic], results: Sequence = ()):
        self.diagnostics = list(diagnostics)
        self.results = list(results)
        errors = [str(each) for each in self.diagnostics if each.severity == "error"]
        super().__init__("\n".join(errors or [str(each) for each in self.diagnostics]))
