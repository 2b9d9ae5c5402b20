"""--table: SHOW draws stored relations and expression values as grids,
widths counted in characters, an empty relation with its header."""
import shellcase

SCRIPT = """\
CREATE TABLE Cities ( name VARCHAR(20) , country VARCHAR(20) , people INTEGER ) ;
INSERT INTO Cities VALUES FROM ( "Zürich" , "CH" , 421878 ) ;
INSERT INTO Cities VALUES FROM ( "Kraków" , "PL" , 779115 ) ;
INSERT INTO Cities VALUES FROM ( "Bern" , "CH" , 133883 ) ;
CREATE TABLE Empty ( id INTEGER , label VARCHAR(8) ) ;
SHOW Cities ;
SHOW select ( country == "CH" ) Cities ;
SHOW Empty ;
SHOW select ( Breakfast == "Waffles" ) Food ;
"""

EXPECTED = """\
Cities
name   | country | people
-------+---------+-------
Zürich | CH      | 421878
Kraków | PL      | 779115
Bern   | CH      | 133883
3 rows
Cities
name   | country | people
-------+---------+-------
Zürich | CH      | 421878
Bern   | CH      | 133883
2 rows
Empty
id | label
---+------
0 rows
Food
Breakfast | Lunch        | Dinner
----------+--------------+-------
Waffles   | Caesar Salad | Shrimp
1 row
"""


class GridTest(shellcase.ShellCase):
    def test_show_draws_grids(self):
        script = self.write("grid.txt", SCRIPT)
        out, err, status = self.run_relsh("--sample", "--table", "-q", script)
        self.assertEqual((out, err, status), (EXPECTED, "", 0))


if __name__ == "__main__":
    shellcase.main()
