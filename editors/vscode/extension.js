// Starts tolva-lsp for the .a48 files of the workspace and hands it the tolva.* settings.
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

let client;

function tolvaSettings() {
  const settings = vscode.workspace.getConfiguration("tolva");
  return {
    tolva: {
      mainFile: settings.get("mainFile"),
      cpu: settings.get("cpu"),
      defines: settings.get("defines"),
      includePath: settings.get("includePath"),
    },
  };
}

function activate(context) {
  const command = vscode.workspace.getConfiguration("tolva").get("serverPath") || "tolva-lsp";
  const server = { command, args: ["--stdio"] };
  client = new LanguageClient("tolva", "Tolva", { run: server, debug: server }, {
    documentSelector: [{ scheme: "file", language: "a48" }],
    initializationOptions: tolvaSettings(),
    synchronize: { configurationSection: "tolva" },
  });
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration((change) => {
      if (change.affectsConfiguration("tolva") && client) {
        client.sendNotification("workspace/didChangeConfiguration", { settings: tolvaSettings() });
      }
    }),
  );
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
