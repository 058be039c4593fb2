REM ==========================================================
REM  STOCK.BAS - a small stock keeping program for QuickBASIC
REM  Keeps items in memory, prints reports, saves to disk.
REM ==========================================================
' Written for QuickBASIC 4.5; run with QB /L if you need the library.
DECLARE SUB ShowMenu ()
DECLARE SUB AddItem ()
DECLARE SUB ListItems (first%, last%)
DECLARE SUB SaveItems (fileName$)
DECLARE SUB DrawBox (row%, col%, wide%, high%)
DECLARE SUB LoadItems (fileName$)
DECLARE FUNCTION FindItem% (code$)
DECLARE FUNCTION Pad$ (text$, size%)
DECLARE FUNCTION AskYesNo% (prompt$)
DEFINT A-Z

CONST MAXITEMS = 200
CONST TRUE = -1, FALSE = 0

TYPE StockItem
	code AS STRING * 6
	title AS STRING * 24
	qty AS INTEGER
	price AS SINGLE
END TYPE

DIM SHARED items(1 TO MAXITEMS) AS StockItem
DIM SHARED count AS INTEGER
DIM SHARED Premium AS SINGLE

DEF FNRound! (x!) = INT(x! * 100 + .5) / 100
def fnmax (a, b) = -(a > b) * a - (a <= b) * b

DEF FNTax! (amount!)
	IF amount! > 1000 THEN
		FNTax! = amount! * .2
	ELSE
		FNTax! = amount! * .1
	END IF
END DEF

ON ERROR GOTO Trouble
Premium = 1.25 ' surcharge for rush orders
X = PREMIUM: REM keep a copy in X
count = 0
  
CLS
PRINT "Stock keeper - don't forget to SAVE before you quit!"
PRINT "REMEMBER: codes are six characters."
PRINT "It's 'simple': press a key."
	
DO
	CALL ShowMenu
	choice$ = UCASE$(INPUT$(1))
	SELECT CASE choice$
		CASE "A"
			CALL AddItem
		CASE "L"
			IF count = 0 THEN
				PRINT "Nothing in stock yet."
			ELSE
				ListItems 1, count
			END IF
		CASE "S"
			SaveItems "STOCK.DAT"
		CASE "F"
			INPUT "Code to find"; c$
			at = FindItem%(c$)
			IF at THEN PRINT "Found at"; at ELSE PRINT "Not found: "; c$
		CASE "Q", CHR$(27)
			IF AskYesNo%("Really quit (Y/N)? ") THEN EXIT DO
		CASE ELSE
			BEEP ' unknown key, not "A" to "Q"
		END SELECT
LOOP UNTIL choice$ = "Q"

GOSUB Totals
END

Totals:
	total! = 0
	FOR i = 1 TO count
		total! = total! + items(i).qty * items(i).price
	NEXT i
	PRINT USING "Stock value: #####.##"; FNRound!(total!)
	PRINT "Tax due    :"; FNTax!(total!) : REM rounded later
RETURN

Trouble:
    SELECT CASE ERR
        CASE 53
            PRINT "File not found - REM: check the name"
        CASE 61, 71
            PRINT "Disk full or not ready.  Can't save."
        CASE IS > 100
            PRINT "Strange error"; ERR
        CASE ELSE
            PRINT "Error"; ERR; "at line"; ERL
    END SELECT
    RESUME NEXT   

' ----------------------------------------------------------
' Press "Q" in the menu to leave; the box uses code page 437 lines.
' The menu, drawn in a box of code page 437 lines
' ----------------------------------------------------------
SUB ShowMenu
    CLS
    DrawBox 2, 20, 40, 9
    LOCATE 3, 30: PRINT "S T O C K   M E N U"
    LOCATE 5, 24: PRINT "A  Add an item"
    LOCATE 6, 24: PRINT "L  List the items"
    LOCATE 7, 24: PRINT "F  Find an item by code"
    LOCATE 8, 24: PRINT "S  Save to disk"
    LOCATE 9, 24: PRINT "Q  Quit"
    LOCATE 12, 20: PRINT "Items held:"; count; "  Premium:"; Premium
END SUB

SUB DrawBox (row%, col%, wide%, high%)
    ' corners and edges as single bytes of the code page
    LOCATE row%, col%: PRINT "É"; STRING$(wide% - 2, "Í"); "»"
    FOR r% = row% + 1 TO row% + high% - 2
        LOCATE r%, col%: PRINT "º"; SPACE$(wide% - 2); "º"
    NEXT r%
    LOCATE row% + high% - 1, col%: PRINT "È"; STRING$(wide% - 2, "Í"); "¼"
END SUB

sub AddItem
	dim newItem as StockItem
	if count >= MAXITEMS then
		print "Stock list is full."
		exit sub
	end if
	line input "Code (6 chars): "; code$
	code$ = ucase$(left$(code$, 6))
	if FindItem%(code$) then
		print "That code is already used"
		exit sub
	end if
	line input "Title: "; title$
	input "Quantity"; q
	input "Price"; p!
	while p! < 0
		print "A price can't be negative."
		input "Price"; p!
	wend
	count = count + 1
	items(count).code = code$
	items(count).title = title$
	items(count).qty = q
	items(count).price = FNRound!(p!)
	print "Added "; code$; " as item"; count
end sub

SUB ListItems (first%, last%)
    shown = 0
    FOR i = first% TO last%
        PRINT Pad$(items(i).code, 8); Pad$(items(i).title, 26);
        PRINT USING "####  ###.##"; items(i).qty; items(i).price
        shown = shown + 1
        IF shown MOD 20 = 0 THEN
            PRINT "-- more --";
            DO
                k$ = INKEY$
            LOOP WHILE k$ = ""
            PRINT
        ELSEIF i = last% THEN
            PRINT "-- end of list --"
        END IF
    NEXT i
END SUB

SUB SaveItems (fileName$)
    OPEN fileName$ FOR OUTPUT AS #1
    PRINT #1, count
    FOR i = 1 TO count
        WRITE #1, items(i).code, items(i).title, items(i).qty, items(i).price
    NEXT i
    CLOSE #1
    PRINT "Saved"; count; "items to "; fileName$ ' done
END SUB

SUB LoadItems (fileName$)
    OPEN fileName$ FOR INPUT AS #1
    INPUT #1, count
    n = 0
    DO UNTIL EOF(1)
        n = n + 1
        INPUT #1, items(n).code, items(n).title, items(n).qty, items(n).price
        IF items(n).qty < 0 THEN
            items(n).qty = 0
        ELSE IF items(n).price < 0 THEN
            items(n).price = 0
        END IF
    LOOP
    CLOSE #1
    IF n <> count THEN PRINT "Expected"; count; "items, read"; n: count = n
END SUB

FUNCTION FindItem% (code$)
    FindItem% = 0
    FOR i = 1 TO count
        IF RTRIM$(items(i).code) = RTRIM$(code$) THEN
            FindItem% = i
            EXIT FUNCTION
        END IF
    NEXT i
END FUNCTION

FUNCTION Pad$ (text$, size%)
    t$ = RTRIM$(text$)
    IF LEN(t$) >= size% THEN Pad$ = LEFT$(t$, size%) ELSE Pad$ = t$ + SPACE$(size% - LEN(t$))
END FUNCTION

FUNCTION AskYesNo% (prompt$)
    PRINT prompt$;
    DO
        a$ = UCASE$(INPUT$(1))
    LOOP UNTIL a$ = "Y" OR a$ = "N"
    PRINT a$
    AskYesNo% = (a$ = "Y")
END FUNCTION

' ----------------------------------------------------------
' Reports: summaries by price band and by quantity
' ----------------------------------------------------------
SUB Report (kind$)
    SELECT CASE kind$
        CASE "PRICE"
            FOR i = 1 TO count
                SELECT CASE items(i).price
                    CASE IS < 10
                        band$ = "cheap"
                    CASE 10 TO 99.99
                        band$ = "middle"
                    CASE ELSE
                        band$ = "dear"
                END SELECT
                PRINT items(i).code; " "; band$
            NEXT i
        CASE "QTY"
            low = 0
            i = 1
            WHILE i <= count
                IF items(i).qty < 5 THEN low = low + 1
                i = i + 1
            WEND
            PRINT low; "items are running low"
    END SELECT
END SUB

SUB Banner (text$)
    REM centre the text on an 80 column screen
    IF LEN(text$) > 78 THEN ' too long: cut it
        text$ = LEFT$(text$, 78)
    END IF
    LOCATE , (80 - LEN(text$)) \ 2
    PRINT text$
    rem lower case comment, kept as typed
END SUB

SUB Help
    PRINT "Keys: A adds, L lists, F finds, S saves, Q quits.  Codes are six characters long and are turned to capitals; titles may hold up to twenty-four characters of any kind; quantities are whole numbers; prices are rounded to cents.  REM: nothing is saved until you press S, so don't forget it!"
    PRINT "Press a key to go on ";
    k$ = INPUT$(1)
END SUB

SUB Sorting
    ' a simple exchange sort by code
    FOR i = 1 TO count - 1
        FOR j = i + 1 TO count
            IF items(j).code < items(i).code THEN SWAP items(i), items(j)
        NEXT j
    NEXT i
    GOTO SortDone
SortDone:
END SUB

FUNCTION Checksum& (s$)
    c& = 0
    FOR i = 1 TO LEN(s$)
        c& = (c& * 31 + ASC(MID$(s$, i, 1))) MOD 65521
    NEXT
    Checksum& = c&
END FUNCTION

SUB OldStyle
10 REM numbered lines from an older program
20 FOR K = 1 TO 3
30 PRINT K;
40 NEXT K
50 IF K > 3 THEN PRINT " done" ' finished
60 GOTO 80
70 PRINT "never"
80 REM the end
END SUB

SUB Odd
    ' lines that do not pair up, as real programs sometimes have
    IF flag THEN ' not seen as a block IF
        PRINT "flag set"
    END IF
    NEXT
    WEND
    y = 1
    ELSE
    LOOP
    DONE = 1
    FORMAT$ = "###"
    SUBTOTAL = 0
    CASES = 2
    PRINT "unclosed string
    PRINT "quotes "" inside" ; Tail$
END SUB
