@echo off
rem checker-library-codes INPUT OUTPUT ANSWER: cellcheck's verdict in the exit codes of the
rem checker libraries: 0 accepted, 1 wrong answer, 2 presentation error, 3 checker failure,
rem 7 partially correct. Arguments after the third are ignored. cellcheck.exe is taken from
rem beside this script first, then from PATH.
setlocal
set "cellcheck=%~dp0cellcheck.exe"
if not exist "%cellcheck%" set "cellcheck="
if not defined cellcheck for %%p in (cellcheck.exe) do set "cellcheck=%%~$PATH:p"
if not defined cellcheck (
  echo %~n0: cellcheck.exe is neither beside this script nor on PATH 1>&2
  exit /b 3
)
"%cellcheck%" %1 %2 %3
set code=%errorlevel%
if %code% equ 0 exit /b 0
if %code% equ 1 exit /b 7
if %code% equ 2 exit /b 1
if %code% equ 3 exit /b 2
exit /b 3
