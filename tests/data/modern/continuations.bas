SUB Draw (x, y)
IF x > 0 THEN
PRINT "from", _
      "to"
total = x + _
y
LINE (0, 0)-(x, y), _ ' the corner
     15
message$ = "a _"
PRINT message$
CALL Box(x, _
         y, _
         1)
END IF
END SUB
IF a AND _
   b THEN
PRINT "both"
END IF
