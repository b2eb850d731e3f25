/*
 * Fills the sound table, one row for each sound key. The arguments of each row stand in the order
 * of the SoundTemplate constructor's parameters, so the two have to change together. Several keys
 * may share one clip and one key may list several, so neither can be worked out from the other.
 */
#include "framework/sound/SoundTemplate.h"

namespace NORVA {

// Columns: key, MutexSoundID, MutexAndStopSoundID, Name, Delay, IsLoop, Volume.
// Whole-table walkers rely on this order.
void SoundTemplate::BuildRows(TemplateRows<SoundTemplate>& rows) {
    rows.Add("Common:button", "", "", "button", 0.0f, false, 1.0f);
    rows.Add("Common:camera", "", "", "camera", 0.0f, false, 1.0f);
    // This row and the popup row play at 0.4 of full volume.
    rows.Add("Common:close", "", "", "close", 0.0f, false, 0.4f);
    rows.Add("Common:popup", "", "", "popup", 0.0f, false, 0.4f);
    // The numbers in this group have gaps, going from 002 to 006 and from 007 to 012, so keys
    // cannot be built by counting upwards.
    rows.Add("Common:001", "", "", "Common_001", 0.0f, false, 1.0f);
    rows.Add("Common:002", "", "", "Common_002", 0.0f, false, 1.0f);
    rows.Add("Common:006", "", "", "Common_006", 0.0f, false, 1.0f);
    rows.Add("Common:007", "", "", "Common_007", 0.0f, false, 1.0f);
    rows.Add("Common:012", "", "", "Common_012", 0.0f, false, 1.0f);
    // Plays the same clip as Common:002. The number in a key does not have to match the one in its
    // clip name.
    rows.Add("Common:013", "", "", "Common_002", 0.0f, false, 1.0f);
    rows.Add("Common:014", "", "", "princess_050", 0.0f, false, 1.0f);
    rows.Add("Common:015", "", "", "princess_051", 0.0f, false, 1.0f);
    rows.Add("Common:016", "", "", "Common_016", 0.0f, false, 1.0f);
    rows.Add("Common:017", "", "", "Common_017", 0.0f, false, 1.0f);
    rows.Add("Common:018", "", "", "Common_018", 0.0f, false, 1.0f);
    // The rows from here to CG:009 name one clip each, taken from three differently named sets.
    rows.Add("CG:001", "", "", "prince_001", 0.0f, false, 1.0f);
    rows.Add("CG:002", "", "", "princess_007", 0.0f, false, 1.0f);
    rows.Add("CG:003", "", "", "prince_002", 0.0f, false, 1.0f);
    rows.Add("CG:004", "", "", "princess_008", 0.0f, false, 1.0f);
    rows.Add("CG:005", "", "", "prince_003", 0.0f, false, 1.0f);
    rows.Add("CG:006", "", "", "princess_100", 0.0f, false, 1.0f);
    rows.Add("CG:007", "", "", "prince_004", 0.0f, false, 1.0f);
    rows.Add("CG:008", "", "", "princess_009", 0.0f, false, 1.0f);
    rows.Add("CG:009", "", "", "pony_002", 0.0f, false, 1.0f);
    // The third field of text after the key holds three clip names here. The colon separates names
    // in this column, while in the key it separates the group from the id.
    rows.Add("CG:010", "", "", "princess_001:princess_005:princess_018", 0.0f, false, 1.0f);
    // IsLoop is false in the BGM rows, yet music started through QDSound2D::PlayBackgroundMusic
    // still repeats, because the player sets its music source to loop in Awake.
    rows.Add("BGM:Homepage", "", "", "BGM_Homepage", 0.0f, false, 1.0f);
    rows.Add("BGM:001", "", "", "BGM_001", 0.0f, false, 1.0f);
    rows.Add("BGM:002", "", "", "BGM_002", 0.0f, false, 1.0f);
    rows.Add("BGM:003", "", "", "BGM_003", 0.0f, false, 1.0f);
    rows.Add("BGM:004", "", "", "BGM_004", 0.0f, false, 1.0f);
    // Six clips to choose from, so repeated starts of this one key can sound different.
    rows.Add("Home:001", "", "", "princess_001:princess_002:princess_003:princess_004:princess_005:princess_006", 0.0f,
             false, 1.0f);
    rows.Add("Particles:choice", "", "", "Particles_choice", 0.0f, false, 1.0f);
    // The row names its own key as its mutex, so a second start is refused while the first is
    // still playing. Many of the following rows do the same.
    rows.Add("Particles:makeupface02", "Particles:makeupface02", "", "Particles_makeup002", 0.0f, false, 1.0f);
    rows.Add("Particles:changedress", "Particles:changedress", "", "Particles_change001", 0.0f, false, 1.0f);
    // This row and the next two play one clip under three keys. Each lists only itself as mutex,
    // so change003 does not hold back change005 although they sound alike.
    rows.Add("Particles:change003", "Particles:change003", "", "Particles_change003", 0.0f, false, 1.0f);
    rows.Add("Particles:change005", "Particles:change005", "", "Particles_change003", 0.0f, false, 1.0f);
    rows.Add("Particles:change007", "Particles:change007", "", "Particles_change003", 0.0f, false, 1.0f);
    // Rows are grouped by clip here, not by number: 006 and 009 share one, then 004 and 008 share
    // another. Sorting them would change the order that table walkers see.
    rows.Add("Particles:change006", "Particles:change006", "", "Particles_change006", 0.0f, false, 1.0f);
    rows.Add("Particles:change009", "Particles:change009", "", "Particles_change006", 0.0f, false, 1.0f);
    rows.Add("Particles:change004", "Particles:change004", "", "Particles_change004", 0.0f, false, 1.0f);
    rows.Add("Particles:change008", "Particles:change008", "", "Particles_change004", 0.0f, false, 1.0f);
    rows.Add("Particles:horsebody", "Particles:horsebody", "", "Particles_horsebody", 0.0f, false, 1.0f);
    // Shares its clip with Particles:horsebody but has its own mutex key, so the two can play
    // together.
    rows.Add("Particles:tattoo", "Particles:tattoo", "", "Particles_horsebody", 0.0f, false, 1.0f);
    rows.Add("Particles:mane", "Particles:mane", "", "Particles_mane", 0.0f, false, 1.0f);
    rows.Add("Particles:head", "Particles:head", "", "Particles_head", 0.0f, false, 1.0f);
    rows.Add("Particles:legs", "Particles:legs", "", "Particles_legs", 0.0f, false, 1.0f);
    // A looping sound does not end by itself. With its own key as mutex, further starts are
    // refused until it has been stopped. Particles:perfume below works the same way.
    rows.Add("Particles:water", "Particles:water", "", "Particles_water", 0.0f, true, 1.0f);
    rows.Add("Particles:dust", "Particles:dust", "", "Particles_dust", 0.0f, false, 1.0f);
    rows.Add("Particles:perfume", "Particles:perfume", "", "Particles_perfume", 0.0f, true, 1.0f);
    rows.Add("Particles:finish", "", "", "Particles_finish", 0.0f, false, 1.0f);
    rows.Add("Particles:eat", "", "", "Particles_eat", 0.0f, false, 1.0f);
    rows.Add("Particles:end", "", "", "Particles_end", 0.0f, false, 1.0f);
    rows.Add("Particles:getheart", "", "", "Particles_getheart", 0.0f, false, 1.0f);
    rows.Add("P001:001", "", "", "princess_021:princess_022:princess_023", 0.0f, false, 1.0f);
    rows.Add("P001:002", "", "", "princess_010:princess_011:princess_012:princess_013:princess_014:princess_015", 0.0f,
             false, 1.0f);
    // Offers the three clips of P001:001 and one more, and waits 3 seconds before it starts.
    rows.Add("P002:001", "", "", "princess_021:princess_022:princess_023:pony_002", 3.0f, false, 1.0f);
    // The longest list in the table, with eight clips.
    rows.Add("P002:002", "", "",
             "princess_016:princess_017:princess_018:princess_019:princess_020:pony_002:pony_003:pony_004", 0.0f, false,
             1.0f);
    // Always gives princess_017, which is also one of the choices of P002:002.
    rows.Add("P002:003", "", "", "princess_017", 0.0f, false, 1.0f);
    rows.Add("P003:001", "", "", "princess_024", 0.0f, false, 1.0f);
    rows.Add("P003:002", "", "", "princess_025", 3.0f, false, 1.0f);
    rows.Add("P003:003", "", "", "princess_026", 0.0f, false, 1.0f);
    // The only row at volume 0.6.
    rows.Add("P003:004", "", "", "princess_027", 0.0f, false, 0.6f);
    rows.Add("P003:005", "", "", "pony_005", 0.0f, false, 1.0f);
    rows.Add("P003:006", "P003:006", "", "P003_006", 0.0f, false, 1.0f);
    rows.Add("P003:007", "P003:007", "", "P003_007", 0.0f, false, 1.0f);
    rows.Add("P003:008", "", "", "P003_008", 0.0f, false, 1.0f);
    // Loops under its own mutex key, unlike P003:006 and P003:007, which have the mutex but play
    // once.
    rows.Add("P003:009", "P003:009", "", "P003_009", 0.0f, true, 1.0f);
    rows.Add("P004:001", "", "", "princess_028", 0.0f, false, 1.0f);
    rows.Add("P004:002", "", "", "princess_029:princess_030", 0.0f, false, 1.0f);
    rows.Add("P004:003", "", "", "princess_031:princess_032:pony_006", 0.0f, false, 1.0f);
    // Four looping keys share two clips: 004 and 006 use one, 005 and 007 the other. Each key is a
    // sound of its own, so a stop has to name the key that was started.
    rows.Add("P004:004", "", "", "P004_004", 0.0f, true, 1.0f);
    rows.Add("P004:005", "", "", "P004_005", 0.0f, true, 1.0f);
    rows.Add("P004:006", "", "", "P004_004", 0.0f, true, 1.0f);
    rows.Add("P004:007", "", "", "P004_005", 0.0f, true, 1.0f);
    // Both this row and the next loop the same clip after a delay of 3 seconds.
    rows.Add("P004:008", "", "", "P004_008", 3.0f, true, 1.0f);
    rows.Add("P004:009", "", "", "P004_008", 3.0f, true, 1.0f);
    rows.Add("P005:001", "", "", "princess_033", 0.0f, false, 1.0f);
    // The comma separates two mutex keys: a start is refused while either this sound or P005:001
    // is playing.
    rows.Add("P005:002", "P005:002,P005:001", "", "princess_013:princess_014:princess_015:princess_018:princess_019",
             0.0f, false, 1.0f);
    rows.Add("P005:003", "", "", "pony_002:pony_003", 0.0f, false, 1.0f);
    rows.Add("P006:001", "", "", "princess_034", 0.0f, false, 1.0f);
    rows.Add("P006:002", "P006:002", "", "princess_035", 0.0f, false, 1.0f);
    rows.Add("P006:003", "", "", "princess_036:princess_037:pony_007", 0.0f, false, 1.0f);
    rows.Add("P006:004", "", "", "P006_004", 0.0f, false, 1.0f);
    rows.Add("P006:005", "", "", "P006_005", 0.0f, false, 1.0f);
    // Plays at 0.4, while the other rows of this group are at full volume.
    rows.Add("P006:006", "", "", "P006_006", 0.0f, false, 0.4f);
    rows.Add("P007:001", "", "", "princess_038", 0.0f, false, 1.0f);
    rows.Add("P007:002", "", "", "princess_039", 0.0f, false, 1.0f);
    rows.Add("P007:003", "", "", "P007_003", 0.0f, false, 1.0f);
    // Borrows its clip from the P006 group, so replacing that clip changes P006:004 as well.
    rows.Add("P007:004", "", "", "P006_004", 0.0f, false, 1.0f);
    rows.Add("P007:005", "", "", "P007_005", 0.0f, false, 1.0f);
    rows.Add("P007:006", "", "", "P007_006", 0.0f, false, 1.0f);
    rows.Add("P007:007", "", "", "P007_007", 0.0f, false, 1.0f);
    // From here to P007:012 each row bars a second start of itself, but the five do not bar one
    // another.
    rows.Add("P007:008", "P007:008", "", "P007_008", 0.0f, false, 1.0f);
    rows.Add("P007:009", "P007:009", "", "P007_009", 0.0f, false, 1.0f);
    rows.Add("P007:010", "P007:010", "", "P007_010", 0.0f, false, 1.0f);
    rows.Add("P007:011", "P007:011", "", "P007_011", 0.0f, false, 1.0f);
    rows.Add("P007:012", "P007:012", "", "P007_012", 0.0f, false, 1.0f);
    rows.Add("P007:013", "", "", "P007_013", 0.0f, false, 1.0f);
    rows.Add("P007:014", "", "", "P007_014", 0.0f, false, 1.0f);
    rows.Add("P007:015", "", "", "P007_015", 0.0f, false, 1.0f);
}

}  // namespace NORVA
