#!/usr/bin/env bash
# Tools/check-format.sh on a small tree of its own: passes only when clang-format ran and found nothing, and fails,
# saying why, on an unformatted file, a .clang-format clang-format cannot read and a file it cannot open.
# Usage: CheckFormatTest.sh <source dir> <work dir>
set -uo pipefail
Source=$1
Work=$2
Failed=0

# Case: name | what breaks the tree | expected exit | a pattern of the expected message
Cases=(
	"formatted tree passes|true|0|^[[:space:]]*$"
	"unformatted file fails, named|printf 'int  main( ){return 0;}\n' >Bad.cpp && git add Bad.cpp|1|not formatted.*Bad.cpp"
	"unknown key in .clang-format fails|echo 'NotAKey: 1' >>.clang-format|1|cannot use .clang-format.*unknown key 'NotAKey'"
	"unreadable .clang-format fails|echo 'BasedOnStyle: [' >>.clang-format|1|cannot use .clang-format"
	"file clang-format cannot open fails|rm Good.cpp|1|clang-format failed.*Good.cpp"
)
for Case in "${Cases[@]}"; do
	IFS='|' read -r Name Break ExpectedStatus ExpectedMessage <<<"$Case"
	Tree="$Work/${Name// /-}"
	rm -rf "$Tree" && mkdir -p "$Tree/Tools"
	cp "$Source/Tools/check-format.sh" "$Tree/Tools/" && cp "$Source/.clang-format" "$Tree/"
	printf 'int main()\n{\n\treturn 0;\n}\n' >"$Tree/Good.cpp"
	(cd "$Tree" && git init -q && git add Good.cpp && eval "$Break") || { echo "FAIL $Name: set-up"; Failed=1; continue; }
	Message=$(bash "$Tree/Tools/check-format.sh" 2>&1)
	Status=$?
	if [ "$Status" -ne "$ExpectedStatus" ] || ! grep -Eqz "$ExpectedMessage" <<<"$Message"; then
		echo "FAIL $Name: exit $Status (expected $ExpectedStatus), said:"
		echo "$Message"
		Failed=1
	else
		echo "ok   $Name"
	fi
done
exit $Failed
