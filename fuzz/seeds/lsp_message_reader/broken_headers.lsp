Content-Length: x

Content-Type: a

rubbish
content-length: 2

{}Content-Length: 5

[1,