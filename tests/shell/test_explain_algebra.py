""".explain shows the extended forms with their lists as written: group with
its names and aggregates, sort with its keys, distinct, and join with its
condition; and the tree the precedence of the operators builds."""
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
        }
        for expression, labels in cases.items():
            out, err, status = self.run_relsh(
                "-c", "CREATE TABLE G ( g INTEGER , v INTEGER ) ;",
                "-c", "INSERT INTO G VALUES FROM ( 1 , 1 ) ;", "-c", ".explain written " + expression)
            self.assertEqual((err, status), ("", 0), expression)
            self.assertEqual(FIGURES.sub("", out), labels, expression)


if __name__ == "__main__":
    shellcase.main()
