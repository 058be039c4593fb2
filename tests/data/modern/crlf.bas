DO
INPUT "guess"; g
IF g = 7 THEN
PRINT "right"   
EXIT DO
END IF



LOOP
END
