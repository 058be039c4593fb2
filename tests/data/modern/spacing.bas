' Spacing inside lines: laid out with spacing = normal in NAME.spaced.expected
DECLARE SUB Draw (x AS INTEGER, y AS INTEGER)
DEFINT A-Z
DIM SHARED grid (10, 10) AS INTEGER, name$
CONST limit=100
x=a+b*  (c-1)
PRINT"Total:";t;
CALL Draw (x ,y)
IF a<>b AND(c>=d OR NOT e)THEN x=-1 ELSE x=y\2^-n MOD 3
FOR i=10 TO 1 STEP -1:PRINT i;:NEXT i
LOCATE ,5:PRINT TAB(10);USING"##.#";v#
y=1E-3+&H1F-1.5D+3*.5:z = a - -1:w = -y ^ 2
msg$="keep  these   blanks" ' and these  too
DATA one ,two,  "three, four"
SELECT CASE k
CASE IS>=5:PRINT"big"
CASE 1 TO 4, -1
PRINT LEFT$ (name$, 3)+CHR$( 65 )
END SELECT
LINE (0,0)-(grid(1,1),10),,BF
total=1+ _
  2+ _
  3
PRINTX
FORI=1TO9
10 PRINT"HI":GOTO10
20 PRINT "crunched no more";x
SUB Draw (x AS INTEGER, y AS INTEGER)
top: x = x+1 :REM again
IF x<limit THEN GOTO top
END SUB
