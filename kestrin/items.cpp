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

const std::array<item_record, 168> item_bank{{
    // Items 1-14
    {1, 1, "Plan laboratory experiments with viruses or other micro-organisms", 0},
    {2, 3, "Engineer the design of a space station or underwater laboratory", 0},
    {3, 5, "Raise beef cattle on a large ranch", 0},
    {4, 7, "Sell new and used cars in an automobile showroom", 0},
    {5, 9, "Write a novel about life in a small town", 0},
    {6, 11, "Compose music for a symphony orchestra", 0},
    {7, 13, "Counsel students about their career plans", 0},
    {8, 2, "Run routine blood tests in a hospital laboratory", 0},
    {9, 4, "Repair the engine of a truck or bus", 0},
    {10, 6, "Manage the finances of a large corporation", 0},
    {11, 8, "Type letters and reports for an office manager", 0},
    {12, 10, "Translate business letters and technical manuals from one language into another", 2},
    {13, 12, "Photograph weddings and family portraits", 0},
    {14, 14, "Cut and style hair in a beauty salon", 0},

    // Items 15-28
    {15, 1, "Study the chemical structure of new drugs to learn how they act on the human body", 1},
    {16, 3, "Design the electrical system for a new power plant", 0},
    {17, 5, "Plant and harvest wheat and corn on a farm", 0},
    {18, 7, "Show houses to buyers and help buyer and seller agree on a price", 0},
    {19, 9, "Argue a client's case before a jury in court", 0},
    {20, 11, "Design the shape and look of new household appliances", 0},
    {21, 13, "Plan special diets for patients with diabetes or heart disease", 0},
    {22, 2, "Record daily readings of temperature and rainfall at a weather station", 0},
    {23, 4, "Install electrical wiring in a new house", 0},
    {24, 6, "Prepare the tax returns and yearly accounts of a firm", 0},
    {25, 8, "File letters and records in alphabetical order", 0},
    {26, 10, "Report local news for a small-town newspaper", 0},
    {27, 12, "Arrange flowers in vases and bouquets for a florist shop", 0},
    {28, 14, "Cook meals in a busy restaurant kitchen", 0},

    // Items 29-42
    {29, 1, "Analyze rock layers to learn how mountains were formed", 0},
    {30, 3, "Work out the supports and spans of a highway bridge across a river", 0},
    {31, 5, "Patrol a national forest and keep watch for fires", 0},
    {32, 7, "Sell insurance policies to families in their homes", 0},
    {33, 9, "Edit articles for a national news magazine", 0},
    {34, 11, "Paint portraits and landscapes for an art gallery", 0},
    {35, 13, "Teach families how to plan meals and manage a household budget", 0},
    {36, 2, "Clean patients' teeth and teach them to care for their gums", 0},
    {37, 4, "Build wooden cabinets and shelves from drawings and fit them in a customer's kitchen", 1},
    {38, 6, "Examine a company's books to make sure its accounts are correct", 0},
    {39, 8, "Write up daily sales and expenses in a bookkeeping ledger", 0},
    {40, 10, "Announce the news and weather for a radio station", 0},
    {41, 12, "Dress store windows with seasonal displays", 0},
    {42, 14, "Serve food and drinks to restaurant customers", 0},

    // Items 43-56
    {43, 1, "Diagnose illnesses and prescribe treatment for patients", 0},
    {44, 3, "Develop software to control the robots in a factory", 0},
    {45, 5, "Catch fish from a commercial fishing boat at sea", 0},
    {46, 7, "Choose and buy the clothing that a department store will sell", 0},
    {47, 9, "Teach courses on great works of literature at a college", 0},
    {48, 13, "Find housing and support for families in need", 0},
    {49, 11, "Act in leading roles in stage plays", 0},
    {50, 2, "Test drinking water for bacteria at a treatment plant", 0},
    {51, 4, "Weld steel beams together on a construction site", 0},
    {52, 6, "Decide whether a bank should lend money to a business", 0},
    {53, 8, "Sort incoming mail and deliver it to desks in a large office", 0},
    {54, 10, "Proofread the pages of a book before it is printed", 0},
    {55, 12, "Paint signs and lettering for shops and trucks", 0},
    {56, 14, "Look after passengers during an airline flight", 0},

    // Items 57-70
    {57, 1, "Observe distant galaxies through a large research telescope", 0},
    {58, 3, "Redesign car engines so that they burn less fuel", 0},
    {59, 5, "Cut down trees and haul the logs out of a forest", 0},
    {60, 7, "Demonstrate kitchen appliances to shoppers in a store", 0},
    {61, 9, "Write speeches for a political leader", 0},
    {62, 11, "Plan the colors, lighting and furniture for the rooms of a new hotel", 0},
    {63, 13, "Help stroke patients relearn everyday tasks such as dressing", 0},
    {64, 2, "Take X-ray pictures of patients in a hospital", 0},
    {65, 4, "Operate a lathe to make precision metal parts", 0},
    {66, 6, "Decide how a company should divide its advertising budget", 0},
    {67, 8, "Enter customer orders into a computer", 0},
    {68, 10, "Interpret for tourists who do not speak the local language", 0},
    {69, 12, "Make rings and necklaces from silver", 0},
    {70, 14, "Care for young children at a day-care center", 0},

    // Items 71-84
    {71, 1, "Research the genes that cause inherited diseases", 0},
    {72, 3, "Plan the tunnels and shafts of a new underground mine", 0},
    {73, 5, "Mow the lawns and tend the flower beds of a golf course", 0},
    {74, 7, "Order parts and supplies for a factory at the best prices", 0},
    {75, 9, "Review new books for a literary journal", 0},
    {76, 11, "Create sculptures out of stone or bronze", 0},
    {77, 13, "Lead worship services and visit the sick of a congregation", 0},
    {78, 2, "Mix chemical solutions according to a laboratory formula", 0},
    {79, 4, "Replace faulty parts in television sets and radios", 0},
    {80, 6, "Advise clients on how to invest their savings", 0},
    {81, 8, "Keep an inventory of office supplies", 0},
    {82, 10, "Take down every word spoken at a trial", 0},
    {83, 12, "Draw a comic strip for a daily newspaper", 0},
    {84, 14, "Bathe and dress elderly residents in a nursing home", 0},

    // Items 85-98
    {85, 1, "Test theories about atomic particles in a physics laboratory", 0},
    {86, 3, "Calculate the stresses on the wings of a new jet airliner", 0},
    {87, 5, "Enforce the hunting and fishing laws in a wildlife area", 0},
    {88, 7, "Visit grocery stores to take orders for a food wholesaler", 0},
    {89, 9, "Draft the wording of a new law for a legislature", 0},
    {90, 11, "Design a new line of fashion clothing", 0},
    {91, 13, "Plan the nursing care of patients on a hospital ward", 0},
    {92, 2, "Make crowns and false teeth from a dentist's impressions", 0},
    {93, 4, "Connect the pipes, sinks and tubs of a new bathroom", 0},
    {94, 6, "Draw up the yearly budget for a city government", 0},
    {95, 8, "Answer the telephone and take messages for a busy firm", 0},
    {96, 10, "Interview a famous guest on a television talk show", 0},
    {97, 12, "Film scenes for a television news program", 0},
    {98, 14, "Give manicures and facials to clients", 0},

    // Items 99-112
    {99, 1, "Classify newly discovered species of insects and plants", 0},
    {100, 3, "Plan the layout of machinery in a new automobile plant", 0},
    {101, 5, "Breed and train horses on a farm", 0},
    {102, 7, "Run a small gift shop in a shopping mall", 0},
    {103, 9, "Write the script for a television drama", 0},
    {104, 11, "Create the dances for a ballet company", 0},
    {105, 13, "Teach children to read in an elementary school", 0},
    {106, 2, "Grind lenses and fit eyeglasses to a doctor's prescription", 0},
    {107, 4, "Fix heating and air-conditioning units", 0},
    {108, 6, "Negotiate the purchase of another company", 0},
    {109, 8, "Make out the weekly payroll checks for employees", 0},
    {110, 10, "Write captions for the photographs in a magazine", 0},
    {111, 12, "Shape clay pots and bowls on a potter's wheel", 0},
    {112, 14, "Guide groups of tourists around historic sites", 0},

    // Items 113-126
    {113, 1, "Treat sick and injured animals at an animal hospital", 0},
    {114, 3, "Study how an office works and plan a computer system for it", 0},
    {115, 5, "Grow young trees and shrubs for sale at a plant nursery", 0},
    {116, 7, "Auction off furniture and antiques to bidders", 0},
    {117, 9, "Research and write a history of your region", 0},
    {118, 11, "Lay out gardens, paths and fountains for a public park", 0},
    {119, 13, "Help injured athletes regain their strength through exercise", 0},
    {120, 2, "Fill prescriptions under the supervision of a pharmacist", 0},
    {121, 4, "Lay bricks for the walls of a building", 0},
    {122, 6, "Study market trends to forecast the demand for products", 0},
    {123, 8, "Check invoices for errors before they are paid", 0},
    {124, 10, "Describe a football game live for television viewers", 0},
    {125, 12, "Combine photos and headlines into attractive magazine pages", 0},
    {126, 14, "Put out fires and rescue people from burning buildings", 0},

    // Items 127-140
    {127, 1, "Study ocean currents and the animals of the deep sea", 0},
    {128, 3, "Design a new office building and oversee its construction", 0},
    {129, 5, "Climb, prune and treat large old trees along city streets", 0},
    {130, 7, "Book trips and sell tour packages at a travel agency", 0},
    {131, 9, "Lecture on the grammar of foreign languages at a university", 0},
    {132, 11, "Direct actors in a feature film", 0},
    {133, 13, "Run a high school and lead its teaching staff", 0},
    {134, 2, "Collect and label plant specimens for a science museum", 0},
    {135, 4, "Inspect airplanes before each flight and replace worn parts", 0},
    {136, 6, "Run a national chain of supermarkets", 0},
    {137, 8, "Prepare the shipping papers for orders leaving a warehouse", 0},
    {138, 10, "Translate the dialogue of foreign films into subtitles", 0},
    {139, 12, "Decorate cakes for birthdays and other special occasions", 0},
    {140, 14, "Direct traffic and help people at the scene of an accident", 0},

    // Items 141-154
    {141, 1, "Use mathematical models to forecast changes in climate", 0},
    {142, 3, "Develop a process for refining crude oil into fuels", 0},
    {143, 5, "Raise young trout at a hatchery and stock them in lakes", 0},
    {144, 7, "Manage a restaurant and see that its guests are well served", 0},
    {145, 9, "Write poems for a book of verse", 0},
    {146, 11, "Sing solo parts in an opera", 0},
    {147, 13, "Organize a recreation program for a community center", 0},
    {148, 2, "Prepare animals for surgery at a veterinary clinic", 0},
    {149, 4, "Operate a crane to lift building materials", 0},
    {150, 6, "Set hiring and pay policies for the staff of a large firm", 0},
    {151, 8, "Cash checks and take deposits at a bank counter", 0},
    {152, 10, "Play records and chat with listeners on a radio show", 0},
    {153, 12, "Design and paint stage scenery for a theater production", 0},
    {154, 14, "Guard a shopping center and check its doors at night", 0},

    // Items 155-168
    {155, 1, "Run experiments on how people learn and remember", 0},
    {156, 3, "Design the hull and engines of a new cargo ship", 0},
    {157, 5, "Grow apples and peaches in an orchard and pick them at harvest", 0},
    {158, 7, "Rent apartments to new tenants for a property owner", 0},
    {159, 9, "Write the words of magazine advertisements for new products", 0},
    {160, 11, "Teach piano and violin to children and adults", 0},
    {161, 13, "Help children who stutter or lisp learn to speak clearly", 0},
    {162, 2, "Monitor air pollution levels with recording instruments", 0},
    {163, 4, "Assemble and test electronic equipment in a factory", 0},
    {164, 6, "Advise a company on how to cut its costs and run more smoothly", 0},
    {165, 8, "Maintain attendance records in a school office", 0},
    {166, 10, "Write the news stories read on an evening television newscast", 0},
    {167, 12, "Restore old paintings that have been damaged", 0},
    {168, 14, "Assign rooms and assist hotel guests", 0},
}};

} // namespace kestrin
