SUB Report (total)
FOR i = 1 TO total
        IF i MOD 2 = 0 THEN
PRINT "Größe"; i
   END IF
    NEXT i
  PRINT "Maß €": NEXT



END SUB
SELECT CASE k
CASE 1
PRINT "one"
END SELECT
