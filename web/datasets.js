// The example data sets of the playground's menu: each the statements that
// make its relations, and a script for the editor (exercises, or a start).
"use strict";

window.RELSH_DATASETS = {
  food: {
    title: "Sample: Food",
    sample: true,
    setup: "",
    script: "SHOW Food ;\nSHOW select ( Lunch == \"Pizza\" ) Food ;\nSHOW project ( Breakfast ) Food ;\n",
  },
  university: {
    title: "University: students, courses, enrolments",
    sample: false,
    setup: "CREATE TABLE Students ( sid INTEGER , name VARCHAR(20) , year INTEGER ) PRIMARY KEY ( sid ) ;\nINSERT INTO Students VALUES FROM ( 1 , \"Ada\" , 2 ) ;\nINSERT INTO Students VALUES FROM ( 2 , \"Brian\" , 1 ) ;\nINSERT INTO Students VALUES FROM ( 3 , \"Chen\" , 3 ) ;\nINSERT INTO Students VALUES FROM ( 4 , \"Dana\" , 2 ) ;\nINSERT INTO Students VALUES FROM ( 5 , \"Emil\" , 1 ) ;\nINSERT INTO Students VALUES FROM ( 6 , \"Farah\" , 3 ) ;\nCREATE TABLE Courses ( course VARCHAR(8) , title VARCHAR(30) , dept VARCHAR(12) ) PRIMARY KEY ( course ) ;\nINSERT INTO Courses VALUES FROM ( \"CS101\" , \"Programming\" , \"CS\" ) ;\nINSERT INTO Courses VALUES FROM ( \"CS202\" , \"Databases\" , \"CS\" ) ;\nINSERT INTO Courses VALUES FROM ( \"MA101\" , \"Calculus\" , \"Maths\" ) ;\nINSERT INTO Courses VALUES FROM ( \"MA201\" , \"Linear Algebra\" , \"Maths\" ) ;\nCREATE TABLE Enrolments ( sid INTEGER , course VARCHAR(8) , grade VARCHAR(2) ) PRIMARY KEY ( sid , course ) ;\nINSERT INTO Enrolments VALUES FROM ( 1 , \"CS101\" , \"A\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 1 , \"CS202\" , \"B\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 1 , \"MA101\" , \"A\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 2 , \"CS101\" , \"C\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 3 , \"CS101\" , \"B\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 3 , \"CS202\" , \"A\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 3 , \"MA101\" , \"B\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 3 , \"MA201\" , \"A\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 4 , \"MA101\" , \"A\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 4 , \"MA201\" , \"B\" ) ;\nINSERT INTO Enrolments VALUES FROM ( 5 , \"CS202\" , \"C\" ) ;\n",
    script: "-- The university: Students ( sid name year ), Courses ( course title dept ),\n-- Enrolments ( sid course grade ). Run the script to see each answer under\n-- its statement; change a statement and run it again. Plan, under a\n-- query, draws its operator tree (as .explain does): click a node to see\n-- its rows.\n\n-- 1. Joins. Who takes which course? (a natural join on sid)\nTaking <- Students join Enrolments ;\nSHOW project ( name course grade ) Taking ;\n\n-- 2. Which students take no course at all? (antijoin)\nSHOW Students antijoin Enrolments ;\n\n-- 3. Which students take a course of the Maths department? (semijoin)\nMaths <- select ( dept == \"Maths\" ) Courses ;\nSHOW Students semijoin ( Enrolments semijoin Maths ) ;\n\n-- 4. Division. Which students take every CS course?\nCsOnly <- select ( dept == \"CS\" ) Courses ;\nCsCourses <- project ( course ) CsOnly ;\nTaken <- project ( sid course ) Enrolments ;\nSHOW Taken divide CsCourses ;\n.explain Taken divide CsCourses ;\n\n-- 5. Division. Which students take every course? Write it yourself:\n--    AllCourses <- project ( course ) Courses ;\n--    SHOW Taken divide AllCourses ;\n\n-- 6. How many students does each course have? (group)\nSHOW group ( course ) ( count * as students ) Enrolments ;\n\n-- 7. Which names go with an A? Try .explain on your answer.\n.explain select ( grade == \"A\" ) Taking ;\n",
  },
};
