sub Main
dim score as integer, Name$ as string
if score > 0 then print "if"; score else print "none"
for i = 1 to len(Name$)
print mid$(Name$, i, 1);
next
obj.print = 1
data If, Then, Print
Select Case score
case is > 10: print "high"
End Select
DO: LOOP UNTIL inkey$ <> ""
EndIf = 0
end sub
