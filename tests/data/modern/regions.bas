IF a THEN
' quillmar: off
  DATA  1,  2
      x    =    1


' QUILLMAR: ON
x = 2
REM   Quillmar: OFF  
FOR i = 1 TO 3
REM quillmar: on
PRINT i
NEXT
END IF
