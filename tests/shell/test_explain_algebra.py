""".explain shows the extended forms with their lists as written: group with
its names and aggregates, sort with its keys, distinct, and join with its
condition; the tree the precedence of the operators builds; and where the
optimiser may move a select over an outer join."""
import re

import shellcase

FIGURES = re.compile(r" +\[.*$", re.M)  # columns, rows and time: tested in test_explain.py


class ExplainAlgebraTest(shellcase.ShellCase):
    def test_labels_of_the_extended_forms(self):
        cases = {
            "group ( g ) ( count * as n , max v as top ) G ;":
                "group ( g ) ( count * as n , max v as top )\n  G\n",
            "group ( ) ( sum v as s ) G ;": "group ( ) ( sum v as s )\n  G\n",
            "sort ( g desc , v ) G ;": "sort ( g desc , v )\n  G\n",
            "distinct ( G join ( g == w ) rename ( w , x ) G ) ;":
                "distinct\n  join ( g == w )\n    G\n    rename ( w , x )\n      G\n",
            # A prefix form takes the term after it, not the whole chain.
            "distinct G join ( g == w ) rename ( w , x ) G ;":
                "join ( g == w )\n  distinct\n    G\n  rename ( w , x )\n    G\n",
            "G semijoin G ;": "semijoin\n  G\n  G\n",
            # * antijoin divide bind alike, tighter than intersect, then + and -;
            # each level from the left.
            "G antijoin G * G divide G ;": "divide\n  product\n    antijoin\n      G\n      G\n    G\n  G\n",
            "G+G-G intersect G ;": "difference\n  union\n    G\n    G\n  intersect\n    G\n    G\n",
            # The outer joins bind as join does, their symbols too.
            "G leftjoin ( g == w ) rename ( w , x ) G ⟗ G rightjoin G ;":
                "right join\n  full join\n    left join ( g == w )\n      G\n      rename ( w , x )\n        G\n"
                "    G\n  G\n",
        }
        for expression, labels in cases.items():
            out, err, status = self.run_relsh(
                "-c", "CREATE TABLE G ( g INTEGER , v INTEGER ) ;",
                "-c", "INSERT INTO G VALUES FROM ( 1 , 1 ) ;", "-c", ".explain written " + expression)
            self.assertEqual((err, status), ("", 0), expression)
            self.assertEqual(FIGURES.sub("", out), labels, expression)


    def test_a_select_enters_only_the_side_an_outer_join_keeps(self):
        """A filter of a left join's left columns may run before the join; one
        of the columns the join fills with NULL, or of a right or full join,
        must run after it."""
        cases = {
            "select ( g == 1 && x == 1 ) ( G leftjoin ( g == w ) rename ( w , x ) G ) ;":
                "select ( x == 1 )\n  left join ( g == w )\n    select ( g == 1 )\n      G\n"
                "    rename ( w , x )\n      G\n",
            "select ( g == 1 ) ( G rightjoin G ) ;": "select ( g == 1 )\n  right join\n    G\n    G\n",
            "select ( g == 1 ) ( G fulljoin G ) ;": "select ( g == 1 )\n  full join\n    G\n    G\n",
        }
        for expression, labels in cases.items():
            out, err, status = self.run_relsh(
                "-c", "CREATE TABLE G ( g INTEGER , v INTEGER ) ;", "-c", ".explain " + expression)
            self.assertEqual((err, status), ("", 0), expression)
            self.assertEqual(FIGURES.sub("", out), labels, expression)

if __name__ == "__main__":
    shellcase.main()
