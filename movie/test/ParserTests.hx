/**
	Runs the tests of the movie's pure readers. The interpreter and the players share their code
	but not their string and number primitives, so the cases keep to input both read alike.
**/
class ParserTests {
	static function main() {
		var checks = new Checks();
		DescriptionTests.run(checks);
		HandlerAnswerTests.run(checks);
		checks.finish();
	}
}
