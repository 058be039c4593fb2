Content-Length: 83

{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}}Content-Length: 178

{"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///a.bas", "version": 1, "text": "FOR i = 1 TO 2\r\nPRINT \"\u00e9\"\r\nNEXT\r\n"}}}Content-Length: 49

{"jsonrpc": "2.0", "id": 2, "method": "shutdown"}