# The two things a newcomer does; both install what they need first.
.PHONY: demo test ci

demo:
	@bash Tools/run-demo.sh

test:
	@bash Tools/run-tests.sh

ci:
	@bash .ci/run
