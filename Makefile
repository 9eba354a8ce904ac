# The two commands a person needs: `make run` and `make test`. Both install what is missing
# (Debian 12, through apt-get), configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps tour clean

run: build
	@scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j1

build: deps
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps.sh

tour: build
	@scripts/tour.sh $(BUILD)/picturelist

clean:
	rm -rf $(BUILD)
