

   
PRINT "first"




PRINT "second"
	

SUB s


x = 1



END SUB


