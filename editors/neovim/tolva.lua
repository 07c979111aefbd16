-- tolva-lsp in Neovim's built-in client (Neovim 0.7 or later).
-- Put this file in your configuration (for instance ~/.config/nvim/lua/tolva.lua
-- and `require("tolva")` in init.lua), or paste it there, and change the settings.

-- What the server assembles with; every key may be left out.
local settings = {
  tolva = {
    -- mainFile = "src/main.a48",   -- the program's main source, from the project's folder
    -- cpu = "8042",                -- as --cpu takes it
    -- defines = { "DEBUG", "RATE=9600" },
    -- includePath = { "include" },
  },
}

-- .a48 files are MCS-48 assembly.
vim.api.nvim_create_autocmd({ "BufRead", "BufNewFile" }, {
  pattern = "*.a48",
  command = "setfiletype a48",
})

-- One server per project: the folder that holds the nearest .git above the file, else the file's own folder.
local function project_folder(file)
  local folder = vim.fn.fnamemodify(file, ":p:h")
  local git = vim.fn.finddir(".git", folder .. ";")
  if git == "" then return folder end
  return vim.fn.fnamemodify(git, ":p:h:h")
end

local clients = {}

vim.api.nvim_create_autocmd("FileType", {
  pattern = "a48",
  callback = function(args)
    local root = project_folder(vim.api.nvim_buf_get_name(args.buf))
    local config = {
      name = "tolva-lsp",
      cmd = { "tolva-lsp" },
      root_dir = root,
      init_options = settings,
      settings = settings,
    }
    if vim.lsp.start then
      vim.lsp.start(config, { bufnr = args.buf })
      return
    end
    -- Neovim 0.7: start the project's client once and attach each buffer to it.
    if clients[root] == nil then clients[root] = vim.lsp.start_client(config) end
    vim.lsp.buf_attach_client(args.buf, clients[root])
  end,
})
