// Whether a Node version satisfies the engines.node range of every package in package-lock.json.
// The ranges are read with the semver library of an installed npm: the one npm checks engines with.
// Run by the bootstrap as `node tools/check-node.cjs NPM`, it checks the running Node.
'use strict';
const fs = require('fs');
const path = require('path');

// The first package whose range `version` misses, as "NAME requires Node RANGE"; '' when none.
function unmetEngine(version, lockfile, semver) {
  for (const [location, entry] of Object.entries(lockfile.packages)) {
    const range = entry.engines && entry.engines.node;
    if (range && !semver.satisfies(version, range)) {
      return `${location.replace(/^.*node_modules\//, '')} requires Node ${range}`;
    }
  }
  return '';
}

function npmSemver(npm) {
  return require(require.resolve('semver', { paths: [path.dirname(fs.realpathSync(npm))] }));
}

function readLockfile() {
  return JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'package-lock.json'), 'utf8'));
}

if (require.main === module) {
  const unmet = unmetEngine(process.version, readLockfile(), npmSemver(process.argv[2]));
  if (unmet) {
    console.error(`bootstrap: Node ${process.version} is too old: ${unmet}`);
    process.exit(1);
  }
}

module.exports = { unmetEngine, npmSemver, readLockfile };
