/*
 * Gives the shell's commands one signature: the argument tokens and the Shell they act on. Nothing
 * is returned, so a handler reports its errors itself and leaves its effects in the Shell or its
 * engine.
 */
#pragma once
// The handlers of the shell's own commands, one file each in this folder
// (see DotCommands.h).

#include "language/TokenList.h"
#include "shell/Shell.h"

void helpCommand(const TokenList& arguments, Shell& shell);
void tablesCommand(const TokenList& arguments, Shell& shell);
void schemaCommand(const TokenList& arguments, Shell& shell);
void modeCommand(const TokenList& arguments, Shell& shell);
void timerCommand(const TokenList& arguments, Shell& shell);
void bailCommand(const TokenList& arguments, Shell& shell);
void maxrowsCommand(const TokenList& arguments, Shell& shell);
void nullvalueCommand(const TokenList& arguments, Shell& shell);
void quitCommand(const TokenList& arguments, Shell& shell);
// Ignores the tokens and works from the line text in the engine's diagnostic context.
void explainCommand(const TokenList& arguments, Shell& shell);
void importCommand(const TokenList& arguments, Shell& shell);
void exportCommand(const TokenList& arguments, Shell& shell);
void sqlCommand(const TokenList& arguments, Shell& shell);
