-- Run on Spark SQL with:  spark-sql -f examples/orders-spark.sql
-- Made from examples/orders.txt with:  relsh --to-sql --dialect spark examples/orders.txt
-- SQL translation of a relsh program (spark). Every table keeps relsh's row order in ord
-- and, beside each value, its integer value (column_n, NULL when the value is no
-- 64-bit integer): list a relation with ORDER BY ord.
-- relsh: CREATE TABLE Customer ( id INTEGER , name VARCHAR(20) , city VARCHAR(20) ) PRIMARY KEY ( id ) ;
-- The PRIMARY KEY is not declared: relsh does not enforce it, and a constraint
-- could stop the script where relsh goes on.
CREATE TABLE Customer (ord BIGINT, id STRING, id_n BIGINT, name STRING, name_n BIGINT, city STRING, city_n BIGINT);
-- relsh: CREATE TABLE Orders ( id INTEGER , item VARCHAR(20) , qty INTEGER ) ;
CREATE TABLE Orders (ord BIGINT, id STRING, id_n BIGINT, item STRING, item_n BIGINT, qty STRING, qty_n BIGINT);
INSERT INTO Customer VALUES (1, '1', 1, 'Ada', NULL, 'London', NULL),
  (2, '2', 2, 'Grace', NULL, 'Arlington', NULL),
  (3, '3', 3, 'Edsger', NULL, 'Austin', NULL);
INSERT INTO Orders VALUES (4, '1', 1, 'tea', NULL, '3', 3),
  (5, '2', 2, 'cable', NULL, '12', 12),
  (6, '1', 1, 'tea', NULL, '3', 3),
  (7, '3', 3, 'chalk', NULL, '7', 7),
  (8, '2', 2, 'tea', NULL, '1', 1);
-- relsh: Big <- select ( qty >= 5 || item == "tea" ) Orders ;
CREATE TABLE Big AS WITH w1 AS (SELECT ord, id AS c1, id_n AS n1, item AS c2, item_n AS n2, qty AS c3, qty_n AS n3 FROM Orders),
  w2 AS (SELECT ord, c1, n1, c2, n2, c3, n3 FROM w1 WHERE (n3 >= 5 OR c2 = 'tea'))
SELECT 8 + ROW_NUMBER() OVER (ORDER BY ord) AS ord, c1 AS id, n1 AS id_n, c2 AS item, n2 AS item_n, c3 AS qty, n3 AS qty_n FROM w2;
-- relsh: Who <- project ( name , item ) ( Customer join Big ) ;
CREATE TABLE Who AS WITH w1 AS (SELECT ord, id AS c1, id_n AS n1, name AS c2, name_n AS n2, city AS c3, city_n AS n3 FROM Customer),
  w2 AS (SELECT ord, id AS c1, id_n AS n1, item AS c2, item_n AS n2, qty AS c3, qty_n AS n3 FROM Big),
  w3 AS (SELECT ROW_NUMBER() OVER (ORDER BY a.ord, b.ord) AS ord, a.c1 AS c1, a.n1 AS n1, a.c2 AS c2, a.n2 AS n2, a.c3 AS c3, a.n3 AS n3, b.c2 AS c4, b.n2 AS n4, b.c3 AS c5, b.n3 AS n5 FROM w1 AS a JOIN w2 AS b ON a.c1 = b.c1),
  w4 AS (SELECT ord, c2 AS c1, n2 AS n1, c4 AS c2, n4 AS n2 FROM w3)
SELECT 4294967304 + ROW_NUMBER() OVER (ORDER BY ord) AS ord, c1 AS name, n1 AS name_n, c2 AS item, n2 AS item_n FROM w4;
-- relsh: SHOW distinct Who ;
WITH w1 AS (SELECT ord, name AS c1, name_n AS n1, item AS c2, item_n AS n2 FROM Who),
  w2 AS (SELECT ord, c1, n1, c2, n2 FROM (SELECT ord, c1, n1, c2, n2, ROW_NUMBER() OVER (PARTITION BY c1, c2 ORDER BY ord) AS rn FROM w1) AS d WHERE rn = 1)
SELECT c1 AS name, c2 AS item FROM w2 ORDER BY ord;
-- relsh: UPDATE Orders SET ( qty = 4 ) WHERE ( item == "tea" && qty < 3 ) ;
CREATE TABLE Orders_rebuilt AS SELECT ord, id, id_n, item, item_n, CASE WHEN (item = 'tea' AND qty_n < 3) THEN '4' ELSE qty END AS qty, CASE WHEN (item = 'tea' AND qty_n < 3) THEN 4 ELSE qty_n END AS qty_n FROM Orders;
DROP TABLE Orders;
ALTER TABLE Orders_rebuilt RENAME TO Orders;
-- relsh: DELETE FROM Orders WHERE ( id == 3 ) ;
CREATE TABLE Orders_rebuilt AS SELECT * FROM Orders WHERE CASE WHEN id_n = 3 THEN 0 ELSE 1 END = 1;
DROP TABLE Orders;
ALTER TABLE Orders_rebuilt RENAME TO Orders;
-- relsh: SHOW Orders - Big ;
WITH w1 AS (SELECT ord, id AS c1, id_n AS n1, item AS c2, item_n AS n2, qty AS c3, qty_n AS n3 FROM Orders),
  w2 AS (SELECT ord, id AS c1, id_n AS n1, item AS c2, item_n AS n2, qty AS c3, qty_n AS n3 FROM Big),
  w3 AS (SELECT ord, c1, n1, c2, n2, c3, n3 FROM w1 AS l WHERE NOT EXISTS (SELECT 1 FROM w2 AS r WHERE l.c1 = r.c1 AND l.c2 = r.c2 AND l.c3 = r.c3))
SELECT c1 AS id, c2 AS item, c3 AS qty FROM w3 ORDER BY ord;
-- relsh: SHOW group ( item ) ( count * as orders ) Orders ;
WITH w1 AS (SELECT ord, id AS c1, id_n AS n1, item AS c2, item_n AS n2, qty AS c3, qty_n AS n3 FROM Orders),
  w2 AS (SELECT COALESCE(MIN(ord), 0) AS ord, c2 AS c1, n2 AS n1, CAST(COUNT(*) AS STRING) AS c2, COUNT(*) AS n2 FROM w1 GROUP BY c2, n2),
  w3 AS (SELECT ord, c1, n1, c2, n2 FROM w2 AS g)
SELECT c1 AS item, c2 AS orders FROM w3 ORDER BY ord;
-- relsh: SHOW sort ( city desc ) Customer ;
WITH w1 AS (SELECT ord, id AS c1, id_n AS n1, name AS c2, name_n AS n2, city AS c3, city_n AS n3 FROM Customer),
  w2 AS (SELECT ROW_NUMBER() OVER (ORDER BY c3 DESC, ord) AS ord, c1, n1, c2, n2, c3, n3 FROM w1)
SELECT c1 AS id, c2 AS name, c3 AS city FROM w2 ORDER BY ord;
