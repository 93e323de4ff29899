// The activity statements in asking order. Each pass of 14 items visits the
// odd-numbered areas, then the even-numbered ones; items 48 and 49 swap areas.
// break_words > 0 marks the three statements too long for one screen row.
//
// Areas:  1 science professional     2 science skilled
//         3 technical professional   4 technical skilled
//         5 outdoor                  6 business professional
//         7 business skilled         8 clerical
//         9 linguistic professional 10 linguistic skilled
//        11 aesthetic professional  12 aesthetic skilled
//        13 service professional    14 service skilled

#include "kestrin/item_bank.hpp"

namespace kestrin {

// Holds the questionnaire as constant data, with each row tying a statement to the area its points
// go to. Item n sits at index n - 1, so a row added, dropped or moved means renumbering those
// after it. Each block of 14 has every area once, the swapped pair included, which gives each area
// 12 items and an equal chance of points. A row too few would still compile and leave a zeroed
// item with area 0 at the end. Rewording a long statement means recounting its last field: in item
// 12, 2 sends "into another" to the second row.
const std::array<item_record, 168> item_bank{{
    // Items 1-14
    {1, 1, "Plan laboratory experiments with viruses or other micro-organisms", 0},
    {2, 3, "Engineer the design of a space station or underwater laboratory", 0},
    {3, 5, "Raise beef cattle on a large ranch", 0},
    {4, 7, "Sell new and used cars at a car dealership", 0},
    {5, 9, "Write a novel about life in a small town", 0},
    {6, 11, "Compose the music for films and video games", 0},
    {7, 13, "Counsel students about their career plans", 0},
    {8, 2, "Run routine blood tests in a hospital laboratory", 0},
    {9, 4, "Repair the brakes and engines of cars at a garage", 0},
    {10, 6, "Plan the marketing of a new line of sports shoes", 0},
    {11, 8, "Schedule the meetings of a busy company manager", 0},
    {12, 10, "Translate the pages of a travel company's website from one language into another", 2},
    {13, 12, "Photograph weddings and family portraits", 0},
    {14, 14, "Cut and style hair at a barbershop or hair salon", 0},

    // Items 15-28
    {15, 1, "Study the chemical structure of new drugs to learn how they act on the human body", 1},
    {16, 3, "Design the electrical system of a new wind farm", 0},
    {17, 5, "Grow wheat and corn on a large farm", 0},
    {18, 7, "Show houses for sale to families who want to buy one", 0},
    {19, 9, "Argue a client's case before a jury in court", 0},
    {20, 11, "Design how a new phone app looks on the screen", 0},
    {21, 13, "Plan special diets for patients with diabetes or heart disease", 0},
    {22, 2, "Hand instruments to surgeons during operations", 0},
    {23, 4, "Install electrical wiring in a new house", 0},
    {24, 6, "Prepare the yearly financial reports of a large company", 0},
    {25, 8, "Scan old paper records into a company's computer files", 0},
    {26, 10, "Report local news for a small-town newspaper", 0},
    {27, 12, "Arrange flowers in vases and bouquets for a florist shop", 0},
    {28, 14, "Cook meals in a busy restaurant kitchen", 0},

    // Items 29-42
    {29, 1, "Analyze rock layers to learn how mountains were formed", 0},
    {30, 3, "Work out how strong the supports of a new bridge must be", 0},
    {31, 5, "Look after the trails and campsites of a national park", 0},
    {32, 7, "Help customers choose insurance for their car or home", 0},
    {33, 9, "Edit articles for a news website", 0},
    {34, 11, "Paint portraits and landscapes for an art gallery", 0},
    {35, 13, "Support people who are recovering from drug or alcohol addiction", 0},
    {36, 2, "Clean patients' teeth at a dental office", 0},
    {37, 4, "Build wooden kitchen cabinets to fit the exact measurements of a customer's home", 1},
    {38, 6, "Examine a company's records for signs of fraud or waste", 0},
    {39, 8, "Record a small firm's daily sales in accounting software", 0},
    {40, 10, "Announce the news and weather for a radio station", 0},
    {41, 12, "Set up eye-catching displays in store windows", 0},
    {42, 14, "Drive a taxi around a busy city", 0},

    // Items 43-56
    {43, 1, "Examine patients to find out what is making them ill", 0},
    {44, 3, "Develop software to control the robots in a factory", 0},
    {45, 5, "Catch fish from a commercial fishing boat at sea", 0},
    {46, 7, "Sell phones and service plans in a cell phone store", 0},
    {47, 9, "Teach courses on great works of literature at a college", 0},
    {48, 13, "Help families in crisis get the support and services they need", 0},
    {49, 11, "Act in the plays of a regional theater company", 0},
    {50, 2, "Test drinking water for bacteria at a treatment plant", 0},
    {51, 4, "Weld the steel parts of ships in a shipyard", 0},
    {52, 6, "Decide whether a bank should lend money to a business", 0},
    {53, 8, "Answer customers' emails for an online store", 0},
    {54, 10, "Check the pages of a book for mistakes before it is printed", 0},
    {55, 12, "Paint signs and lettering for stores and delivery trucks", 0},
    {56, 14, "Look after passengers during an airline flight", 0},

    // Items 57-70
    {57, 1, "Use data from space telescopes to study how stars are born", 0},
    {58, 3, "Design a longer-lasting battery for electric cars", 0},
    {59, 5, "Cut down trees for timber in a forest", 0},
    {60, 7, "Manage a large hardware store", 0},
    {61, 9, "Help a library's visitors find the information they need", 0},
    {62, 11, "Plan the colors, lighting and furniture for the rooms of a new hotel", 0},
    {63, 13, "Help stroke patients relearn everyday tasks such as dressing", 0},
    {64, 2, "Take X-ray pictures of patients in a hospital", 0},
    {65, 4, "Make precise metal parts with computer-controlled machines", 0},
    {66, 6, "Plan how a company moves its goods from factories to stores", 0},
    {67, 8, "Enter customer orders into a computer", 0},
    {68, 10, "Interpret for hospital patients who do not speak the doctor's language", 0},
    {69, 12, "Make rings and necklaces from silver", 0},
    {70, 14, "Care for young children at a day-care center", 0},

    // Items 71-84
    {71, 1, "Research the genes that cause inherited diseases", 0},
    {72, 3, "Plan the tunnels and shafts of a new underground mine", 0},
    {73, 5, "Keep the grass of a golf course in good condition", 0},
    {74, 7, "Order parts and supplies for a factory at the best prices", 0},
    {75, 9, "Teach English to adults who have moved from abroad", 0},
    {76, 11, "Create sculptures out of stone or bronze", 0},
    {77, 13, "Lead religious services at a place of worship", 0},
    {78, 2, "Mix chemicals by a set recipe for tests in a laboratory", 0},
    {79, 4, "Install solar panels on the roofs of houses", 0},
    {80, 6, "Advise clients on how to invest their savings", 0},
    {81, 8, "Check that application forms sent to a city office are complete", 0},
    {82, 10, "Take down every word spoken at a trial", 0},
    {83, 12, "Draw a weekly comic for a popular website", 0},
    {84, 14, "Care for elderly residents in a nursing home", 0},

    // Items 85-98
    {85, 1, "Test theories about atomic particles in a physics laboratory", 0},
    {86, 3, "Calculate the forces on the wings of a new jet airliner", 0},
    {87, 5, "Make sure that hunters obey the law in a wildlife area", 0},
    {88, 7, "Visit stores to sell a food company's products to their managers", 0},
    {89, 9, "Decide court cases after hearing both sides", 0},
    {90, 11, "Design the clothes of a fashion label's new collection", 0},
    {91, 13, "Plan the nursing care of patients on a hospital ward", 0},
    {92, 2, "Make false teeth for dentists from molds of their patients' mouths", 0},
    {93, 4, "Connect the pipes, sinks and tubs of a new bathroom", 0},
    {94, 6, "Manage the budget and spending of a large hospital", 0},
    {95, 8, "Greet visitors at the front desk of a busy office", 0},
    {96, 10, "Write short posts for a company's social media pages", 0},
    {97, 12, "Film scenes for a television news program", 0},
    {98, 14, "Lead exercise classes at a fitness center", 0},

    // Items 99-112
    {99, 1, "Classify newly discovered species of plants", 0},
    {100, 3, "Plan where the machines go in a new car factory", 0},
    {101, 5, "Keep hives of bees to produce honey", 0},
    {102, 7, "Run a small online store that sells bicycle parts", 0},
    {103, 9, "Write the script for a television drama", 0},
    {104, 11, "Design the characters for an animated film", 0},
    {105, 13, "Teach children to read in an elementary school", 0},
    {106, 2, "Fit new eyeglasses so that they sit well on a customer's face", 0},
    {107, 4, "Fix heating and air-conditioning units", 0},
    {108, 6, "Work out the deal when one company buys another", 0},
    {109, 8, "Work out each employee's pay with a payroll program", 0},
    {110, 10, "Check the facts in news stories before they are published", 0},
    {111, 12, "Shape clay pots and bowls on a potter's wheel", 0},
    {112, 14, "Guide groups of tourists around historic sites", 0},

    // Items 113-126
    {113, 1, "Treat sick and injured animals at an animal hospital", 0},
    {114, 3, "Plan the computer system that runs a hospital's patient records", 0},
    {115, 5, "Grow young trees and shrubs for sale at a plant nursery", 0},
    {116, 7, "Auction off furniture and antiques to bidders", 0},
    {117, 9, "Research the history of a city for its museum", 0},
    {118, 11, "Plan the gardens, paths and fountains of a new public park", 0},
    {119, 13, "Help injured athletes regain their strength through exercise", 0},
    {120, 2, "Prepare prescription medicines for a pharmacist to check", 0},
    {121, 4, "Lay bricks for the walls of a building", 0},
    {122, 6, "Study sales figures to predict what shoppers will buy next year", 0},
    {123, 8, "Look over bills from suppliers for mistakes before they are paid", 0},
    {124, 10, "Describe a football game live for television viewers", 0},
    {125, 12, "Combine photos and headlines into attractive magazine pages", 0},
    {126, 14, "Put out fires in homes and other buildings", 0},

    // Items 127-140
    {127, 1, "Study how ocean currents carry heat around the world", 0},
    {128, 3, "Draw up the plans for a new public library building", 0},
    {129, 5, "Prune large old trees along city streets", 0},
    {130, 7, "Book vacations for customers of a travel agency", 0},
    {131, 9, "Describe the grammar of a language that few people still speak", 0},
    {132, 11, "Direct the actors in a new film", 0},
    {133, 13, "Lead the teachers and staff of a high school", 0},
    {134, 2, "Prepare plant specimens for a science museum's collection", 0},
    {135, 4, "Inspect airplanes for wear and damage between flights", 0},
    {136, 6, "Run a national chain of supermarkets", 0},
    {137, 8, "Keep track of orders as they are shipped from a warehouse", 0},
    {138, 10, "Read books aloud to record them as audiobooks", 0},
    {139, 12, "Decorate cakes for birthdays and other special occasions", 0},
    {140, 14, "Patrol city streets to keep people safe", 0},

    // Items 141-154
    {141, 1, "Observe wolf packs in the wild to see how they hunt and raise young", 0},
    {142, 3, "Develop a way to turn waste from farms into fuel", 0},
    {143, 5, "Raise young fish at a hatchery to stock rivers and lakes", 0},
    {144, 7, "Manage the staff of a busy restaurant", 0},
    {145, 9, "Review new books and films for a magazine", 0},
    {146, 11, "Restore old paintings that have been damaged", 0},
    {147, 13, "Organize a recreation program for a community center", 0},
    {148, 2, "Prepare animals for surgery at a veterinary clinic", 0},
    {149, 4, "Operate a crane to lift building materials", 0},
    {150, 6, "Plan how a large company finds and hires new staff", 0},
    {151, 8, "Serve customers at the counter of a bank", 0},
    {152, 10, "Write the words inside birthday and holiday greeting cards", 0},
    {153, 12, "Paint the scenery for a theater's plays", 0},
    {154, 14, "Guard a shopping center at night", 0},

    // Items 155-168
    {155, 1, "Run experiments on how people learn and remember", 0},
    {156, 3, "Design the hull of a new cargo ship", 0},
    {157, 5, "Plant flower beds and lawns around new homes", 0},
    {158, 7, "Rent apartments to new tenants for a property owner", 0},
    {159, 9, "Write the instructions that come with new software", 0},
    {160, 11, "Perform in the shows of a ballet or modern dance company", 0},
    {161, 13, "Help children who stutter or lisp learn to speak clearly", 0},
    {162, 2, "Measure air pollution with instruments placed around a city", 0},
    {163, 4, "Repair the electronic controls of machines in a factory", 0},
    {164, 6, "Advise a company on how to run more smoothly", 0},
    {165, 8, "Keep track of students' attendance in a school office", 0},
    {166, 10, "Use sign language to interpret lectures for deaf students", 0},
    {167, 12, "Play guitar in a band at weddings and parties", 0},
    {168, 14, "Assign rooms and assist hotel guests", 0},
}};

} // namespace kestrin
