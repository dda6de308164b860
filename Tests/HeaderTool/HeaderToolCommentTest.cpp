// Doc comments become Comment (as written) and ToolTip (marks stripped) metadata.
#include "HeaderParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace HeaderToolTest
{
	struct FCommentCase
	{
		const char* Raw;
		const char* ToolTip; // nullptr: no ToolTip key
	};

	TEST(HeaderToolComments, ToolTipIsTheTextWithoutCommentMarks)
	{
		// A blank line between two text lines survives, as in "First\n\nThird", while blank lines
		// at either end vanish, so a comment with nothing else has no ToolTip. Extra indentation
		// after the star is dropped too.
		const FCommentCase Cases[] = {
		    {"/**\n * \n */", nullptr},
		    {"/***/", nullptr},
		    {"/** One line. */", "One line."},
		    {"/**\n * First\n *\n * Third\n */", "First\n\nThird"},
		    {"/**\n\t * Indented\n\t *   more\n\t */", "Indented\nmore"},
		    {"/** Text\r\n * with CRLF\r\n */", "Text\nwith CRLF"},
		    {"/**No space*/", "No space"},
		};
		for (const FCommentCase& Case : Cases)
		{
			HeaderTool::FMetaData Meta;
			HeaderTool::AddCommentMetaData(Case.Raw, Meta);
			std::string Raw = Case.Raw;
			Raw.erase(std::remove(Raw.begin(), Raw.end(), '\r'), Raw.end());
			EXPECT_EQ(Meta["Comment"], Raw);
			if (Case.ToolTip)
			{
				EXPECT_EQ(Meta.count("ToolTip"), 1u) << Case.Raw;
				EXPECT_EQ(Meta["ToolTip"], Case.ToolTip) << Case.Raw;
			}
			else
			{
				EXPECT_EQ(Meta.count("ToolTip"), 0u) << Case.Raw;
			}
		}
	}
}
