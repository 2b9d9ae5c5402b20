"""relsh from Python: an in-memory relational database read in the relsh
language.

    import relsh
    db = relsh.Database(sample=True)
    db.run('Cheap <- select ( Dinner == "Ribs" ) Food ;')
    db["Cheap"].to_pandas()

In IPython and Jupyter, `%load_ext relsh` gives the %%relsh cell magic and
the %relsh line magic.
"""

from ._bound import BoundCondition, PlanTree, StatementPlan
from ._database import DIALECTS, Database, Results, SqlText
from ._diagnostics import Diagnostic, Error
from ._plan import Plan, PlanNode
from ._relation import Relation

for _public in (BoundCondition, PlanTree, StatementPlan, Database, Results, SqlText, Diagnostic, Error, Plan, PlanNode, Relation):
    _public.__module__ = __name__

__all__ = ["Database", "Relation", "Error", "Diagnostic", "Plan", "PlanNode", "Results", "SqlText", "DIALECTS",
           "BoundCondition", "PlanTree", "StatementPlan"]


def load_ipython_extension(ipython):
    from ._magic import load

    load(ipython)
