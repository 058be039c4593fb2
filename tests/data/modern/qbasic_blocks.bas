DECLARE SUB Report (total AS INTEGER)
DECLARE FUNCTION Score% (hits AS INTEGER)
DEFINT A-Z

TYPE Player
name AS STRING * 20
hits AS INTEGER
END TYPE
TYPE Count AS INTEGER

DIM players(1 TO 4) AS Player
DEF FNsquare (x) = x * x
DEF FNclamp (v, lo, hi)
IF v < lo THEN v = lo
IF v > hi THEN v = hi
FNclamp = v
END DEF

FOR i = 1 TO 4
FOR j = 1 TO 3
players(i).hits = players(i).hits + j
NEXT j, i
k = 0
WHILE k < 10
k = k + 1
WEND
DO WHILE INKEY$ = ""
LOOP
DO
k = k - 1
IF k = 5 THEN
EXIT DO
ELSEIF k < 0 THEN
PRINT "below"
ELSE
PRINT k
END IF
LOOP UNTIL k <= 0
CALL Report(k)
END

SUB Report (total AS INTEGER) STATIC
PRINT "total:"; total
IF total > 0 THEN
PRINT FNsquare(total)
ENDIF
END SUB

FUNCTION Score% (hits AS INTEGER)
Score% = hits * 10
END FUNCTION
