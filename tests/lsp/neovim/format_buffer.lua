-- Headless neovim as the language client: opens a file, starts
-- `quillmar --lsp` through the built-in client, waits for the diagnostics,
-- formats the buffer, writes it and quits. Exits 1 (cquit) with a message
-- on standard error when anything is not as expected. Everything waits by
-- polling with a generous deadline.
--   QUILLMAR          the program
--   LSP_FILE          the file to open and format
--   LSP_DIAGNOSTIC    "LINE:COLUMN:MESSAGE" (1-based line, 0-based byte column)
--                     of the one diagnostic to expect, or empty for none
local deadline_ms = 60000

local function fail(message)
  io.stderr:write('neovim client: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local ok, problem = pcall(function()
  local binary = os.getenv('QUILLMAR')
  local file = os.getenv('LSP_FILE')
  local expected = os.getenv('LSP_DIAGNOSTIC') or ''

  vim.cmd('edit ' .. vim.fn.fnameescape(file))
  local buffer = vim.api.nvim_get_current_buf()
  -- Four blanks a step, as the layout's default: the client sends them as
  -- the formatting options.
  vim.bo[buffer].expandtab = true
  vim.bo[buffer].shiftwidth = 4
  vim.bo[buffer].tabstop = 4

  local client_id = vim.lsp.start_client({
    name = 'quillmar',
    cmd = { binary, '--lsp' },
    root_dir = vim.fn.fnamemodify(file, ':h'),
  })
  if client_id == nil then return fail('the client did not start') end
  vim.lsp.buf_attach_client(buffer, client_id)
  local started = vim.wait(deadline_ms, function()
    local client = vim.lsp.get_client_by_id(client_id)
    return client ~= nil and client.initialized
  end, 50)
  if not started then return fail('the server did not initialize') end

  if expected ~= '' then
    local line, column, message = expected:match('^(%d+):(%d+):(.*)$')
    local seen = vim.wait(deadline_ms, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
    if not seen then return fail('no diagnostic arrived') end
    local diagnostics = vim.diagnostic.get(buffer)
    if #diagnostics ~= 1 then return fail('expected one diagnostic, got ' .. #diagnostics) end
    local d = diagnostics[1]
    if d.lnum + 1 ~= tonumber(line) or d.col ~= tonumber(column) or d.message ~= message
        or d.severity ~= vim.diagnostic.severity.WARN or d.source ~= 'quillmar' then
      return fail(string.format('diagnostic %d:%d "%s" (severity %s, source %s), expected %s', d.lnum + 1, d.col,
        d.message, tostring(d.severity), tostring(d.source), expected))
    end
  end

  if vim.lsp.buf.format ~= nil then
    vim.lsp.buf.format({ bufnr = buffer, timeout_ms = deadline_ms })
  else
    vim.lsp.buf.formatting_sync(nil, deadline_ms)
  end
  vim.cmd('write')

  vim.lsp.stop_client(client_id)
  local stopped = vim.wait(deadline_ms, function() return vim.lsp.get_client_by_id(client_id) == nil end, 50)
  if not stopped then return fail('the server did not stop') end
end)
if not ok then fail(tostring(problem)) end
vim.cmd('qall!')
