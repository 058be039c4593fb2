REM IF this were code, it would open a block
' FOR i = 1 TO 3
PRINT "NEXT": FORMAT = 1
PRINT "IF ""quoted"" THEN"
x = 1 ' END IF is only a remark here
y = 2: REM NEXT y
PRINT "left open   
PRINT "closed"   
z = 3 ' "a quote in a remark   
DATA if, then, "else"
IF a THEN REM FOR in a remark
PRINT SUBTOTAL, DONE, FORMAT
screen.width = 80
