-- Run by neovim_test.py inside Neovim: waits for the diagnostics of the
-- buffer, jumps to the definition of the name under the cursor and writes
-- what it saw as JSON to the file named by $TOLVA_NVIM_REPORT.
local report = { diagnostics = {}, definition = nil }
local function finish()
  vim.fn.writefile({ vim.fn.json_encode(report) }, os.getenv("TOLVA_NVIM_REPORT"))
  vim.cmd("qall!")
end

local arrived = vim.wait(15000, function() return #vim.diagnostic.get(0) > 0 end, 50)
if not arrived then
  report.error = "no diagnostics arrived"
  finish()
end
for _, diagnostic in ipairs(vim.diagnostic.get(0)) do
  table.insert(report.diagnostics, { line = diagnostic.lnum, column = diagnostic.col, message = diagnostic.message })
end

local line, column = tonumber(os.getenv("TOLVA_NVIM_LINE")), tonumber(os.getenv("TOLVA_NVIM_COLUMN"))
vim.api.nvim_win_set_cursor(0, { line + 1, column })
vim.lsp.buf.definition()
vim.wait(15000, function() return vim.api.nvim_win_get_cursor(0)[1] ~= line + 1 end, 50)
local cursor = vim.api.nvim_win_get_cursor(0)
report.definition = { line = cursor[1] - 1, column = cursor[2] }
finish()
