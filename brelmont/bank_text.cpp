// The quiz's questions and rating messages. Long texts carry the blank runs that
// make their next row start with a whole word at column 1.

#include "brelmont/bank.hpp"

namespace brelmont {

// One record per line: the 32 questions in asking order, then the six rating
// messages from the best result to the weakest.
const std::string_view bank_text =
    R"bank( "To whom did the territorial government grant the hill country in 1819","Cyrus Calder","Amos Quillfeather","Major Ephraim Vane","Judge Rufus Ashgrove",C
 "Which territorial surveyor followed the old east line of the grant in 1849","Amos Quillfeather","Ezra Haddon","Thaddeus Coyle","Harlan Duckett",A
 "On which river did Josiah Brell build the grist mill that the town grew around","The Larrow River","The Sable River","The Tamsey River","The Ossory River",C
 "What was Hester Montgrave's profession when she came to the Tamsey valley","Miller","Printer","Land surveyor","Schoolteacher",D
 "In what year was the town of Brelmont founded","1849","1852","1854","1856",B
 "Which two settlers gave their names to the town of Brelmont","Brell and Montgrave","Brelford and Lamont","Brellin and Montell","Brelby and Dumont",A
 "Who came from Port Ransome in 1853 as the Calder Land Company's agent","Ezra Haddon","Warren Stilling","Barnaby Stroud","Silas Pym",D
 "In 1853 Silas Pym told the settlers that the company owned every farm and town  lot in the valley. What did the company demand of them","A tenth of every harvest","Rent of two dollars an acre","A share of the mill's profits","Ten days' work on its roads",B
 "In what year did Lydia Farrow print the first issue of the Brelmont Clarion","1852","1854","1856","1861",B
 "In which town did Barnaby Stroud publish the Ossory Sentinel","Dunmere","Brelmont","Port Ransome","Wexley",A
 "Who entered the company's claim in the Ossory land book in 1855","Silas Pym","Warren Stilling","Ezra Haddon","Harlan Duckett",C
 "On what date did the people of Brelmont vote to leave Ossory County","March 4, 1856","September 9, 1856","December 20, 1856","January 14, 1857",A
 "Where was the town meeting held that created the Free Township of Brelmont","Brell's grist mill","The Dunmere court house","The Clarion print shop","Montgrave's schoolhouse",A
 "Who wrote the Brelmont Declaration, which told the world that the valley had    left Ossory County","Josiah Brell","Lydia Farrow","Hester Montgrave","Thaddeus Coyle",C
 "What did the notes printed by the Free Township promise to pay the bearer","Silver from Port Ransome","An acre on the Tamsey","A year of the Clarion","Flour from Brell's mill",D
 "What mocking name did the Ossory Sentinel give the Free Township","The Flour Kingdom","The Mud Republic","The Paper Township","The Tamsey Rebellion",B
 "In June 1856, instead of fighting a duel, Lydia Farrow challenged the editor    of the Sentinel to a gentler contest. What was it","A horse race","A rowing race on the Tamsey","A debate on the land question","A spelling match",D
 "Which word did Barnaby Stroud misspell to lose that contest","Secession","Indefeasible","Acquiescence","Recognizance",B
 "Who was captain of the Tamsey Rifles, the militia of the Free Township","Orrin Whitcomb","Josiah Brell","Harlan Duckett","Warren Stilling",A
 "Why did Sheriff Duckett lead a posse to Miller's Ford in September 1856","To arrest Lydia Farrow","To seize the Clarion's press","To serve eviction writs","To collect the county tax",C
 "The Battle of Miller's Ford was over in about twenty minutes and had only one   casualty. Who or what was it","A horse named Sultan","Captain Whitcomb's hat","The sheriff's wagon","A mule named Gideon",D
 "In December 1856, letters showing that Silas Pym had bribed the county clerk    were found in the clerk's own hatbox. Who found them","Lydia Farrow","Harlan Duckett","Prudence Quillfeather","Martha Oakley",D
 "On what date did the Free Township vote to dissolve itself","March 4, 1856","December 20, 1856","January 14, 1857","May 11, 1857",C
 "Where was Brell tried","At the Port Ransome court","At the Dunmere court house","In Montgrave's schoolhouse","At the territorial capital",B
 "Who defended Josiah Brell against the charge of sedition in May 1857","Warren Stilling","Rufus Ashgrove","Thaddeus Coyle","Brell himself",C
 "Which witness did Thaddeus Coyle call last at the trial of Josiah Brell in 1857","Hester Montgrave","Lydia Farrow","Martha Oakley","Prudence Quillfeather",D
 "According to the notebook from the survey of 1849, where did the east line of   the Vane Grant really run","Along Cobb's Creek","Along the Tamsey River","Along Stony Creek","Along the Larrow River",A
 "How long did the jury take to find Josiah Brell not guilty","Twenty minutes","Forty minutes","Four hours","Two whole days",B
 "What became of Silas Pym, the Calder company's agent, once the Hatbox Letters   had been read out in court","He served two years for bribery","He bought the Ossory Sentinel","He confessed in open court","He fled down the Larrow River",D
 "Who was elected the first mayor of the town of Brelmont in 1859","Josiah Brell","Orrin Whitcomb","Thaddeus Coyle","Hester Montgrave",B
 "In 1862, three years after the town of Brelmont had been granted its charter,   Lydia Farrow married. Who was the bridegroom","Barnaby Stroud","Thaddeus Coyle","Orrin Whitcomb","Warren Stilling",A
 "What words were cut into the stone set up at Miller's Ford in 1876","Remember the Mud Republic","Here Gideon stood firm","Here nobody died","Flour and freedom",C
 "Outstanding! You know the Brelmont affair every bit as well as Lydia Farrow."
 "Very good indeed. Thaddeus Coyle could hardly have argued Brell's case better."
 "A fine score. You have surely read the story, though not every page."
 "Not bad at all! A little more reading would make you a true Brelmont scholar."
 "You know the outline of the story. Read it again and learn its names and        details."
 "This time the Brelmont affair kept many of its secrets from you. Cheer up! Even Barnaby Stroud once lost a famous spelling match. So read the story again       and play a new game."
)bank";

} // namespace brelmont
