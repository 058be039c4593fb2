#include once "crt.bi"
#define MAX_ITEMS 10
#ifdef __FB_WIN32__
#print Windows
#else
#print elsewhere
#endif
#macro show(x)
print x
#endmacro

namespace shapes
enum colour
red
green
end enum
union value
i as integer
d as double
end union
type box
w as integer
declare constructor (w as integer)
declare property width as integer
end type
constructor box (w as integer)
this.w = w
end constructor
destructor box ()
end destructor
property box.width as integer
return w
end property
operator + (a as box, b as box) as box
return box(a.w + b.w)
end operator
end namespace

extern "C"
declare function puts (s as zstring ptr) as long
end extern

dim b as shapes.box = shapes.box(3)
with b
print .w
end with
scope
dim t as integer = 2
while t > 0
t -= 1
end while
end scope
