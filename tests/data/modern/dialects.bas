' Constructs of QB64, FreeBASIC, VBA and GW-BASIC that open no block,
' or open one as their programmers mean it.
SUB Play
DO
again:  k$ = inkey$
skip:
LOOP UNTIL k$ = "q"
END SUB

' checks the totals _
For each order we add _
the line amounts
#If Win64 Then
Declare PtrSafe Function f Lib "k" () As Long
#End If
Type Money
Operator AS INTEGER
Function AS INTEGER
cents As Long
End Type
Type As Long Handle
Type Handle2 As Long
Operator = (a As Money, b As Money) As Boolean
Return a.cents = b.cents
End Operator
Operator Money.Cast() As Double
Operator = This.cents / 100
End Operator
Property Money.Value() As Long
Property = this.cents
End Property
Sub Check
IF ready AND count > 0 AND_
NOT paused THEN
Call Show(first, _
second)
END IF
FOR i = 1 TO 3
IF i = 1 THEN FOR j = 1 TO 3: PRINT j: NEXT ELSE FOR j = 1 TO 2: PRINT -j: NEXT
PRINT i
NEXT
If ok Then
5: If done Then
Exit Sub
End If
End If
Asm
mov eax, 1
End Asm
Asm nop
End Sub
#ifdef __FB_WIN32__
x = 1
#elseifdef __FB_LINUX__
x = 2
#elseifndef __FB_DOS__
x = 3
#endif
_putimage (0, 0), img: screenres 640, 480: msgbox "done"
10 X=1:DO=5
20 loop = 3
30 GOSUB 90 REM PRINT THE TOTAL
40 END
90 PRINT X: RETURN
