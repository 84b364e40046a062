@echo off
rem codes-0-4-5-6-7 INPUT OUTPUT ANSWER: cellcheck's verdict in the exit codes 0 accepted,
rem 4 presentation error, 5 wrong answer, 6 checker failure, 7 partially correct. Arguments
rem after the third are ignored. cellcheck.exe is taken from beside this script first, then
rem from PATH.
setlocal
set "cellcheck=%~dp0cellcheck.exe"
if not exist "%cellcheck%" set "cellcheck="
if not defined cellcheck for %%p in (cellcheck.exe) do set "cellcheck=%%~$PATH:p"
if not defined cellcheck (
  echo %~n0: cellcheck.exe is neither beside this script nor on PATH 1>&2
  exit /b 6
)
"%cellcheck%" %1 %2 %3
set code=%errorlevel%
if %code% equ 0 exit /b 0
if %code% equ 1 exit /b 7
if %code% equ 2 exit /b 5
if %code% equ 3 exit /b 4
exit /b 6
