<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>Archive</name>
    <message>
        <source>Archive %1 : %2</source>
        <translation>Archive %1: %2</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier.</source>
        <translation>this is not a file.</translation>
    </message>
    <message>
        <source>ce fichier n&apos;est pas une base de données SQLite (ou il est endommagé) : il n&apos;est pas modifié. Choisir un autre fichier d&apos;archive.</source>
        <translation>this file is not an SQLite database (or it is damaged): it is not changed. Choose another archive file.</translation>
    </message>
    <message>
        <source>cette base SQLite n&apos;est pas une archive VRO (elle appartient à un autre programme) : elle n&apos;est pas modifiée. Choisir un autre fichier d&apos;archive.</source>
        <translation>this SQLite database is not a VRO archive (it belongs to another program): it is not changed. Choose another archive file.</translation>
    </message>
    <message>
        <source>impossible de créer le dossier %1.</source>
        <translation>cannot create the folder %1.</translation>
    </message>
    <message>
        <source>le pilote Qt SQL %1 n&apos;est pas installé (paquet %2).</source>
        <translation>the Qt SQL driver %1 is not installed (package %2).</translation>
    </message>
    <message>
        <source>Mot de passe de %1 :</source>
        <translation>Password of %1:</translation>
    </message>
    <message>
        <source>la table vro_meta ne donne pas de version.</source>
        <translation>the table vro_meta gives no version.</translation>
    </message>
    <message>
        <source>archive de version %1, faite par une version plus récente du programme (celle-ci lit la version %2) : elle n&apos;est pas modifiée.</source>
        <translation>archive of version %1, made by a newer version of the program (this one reads version %2): it is not changed.</translation>
    </message>
    <message>
        <source>Ajout à l&apos;archive arrêté : rien n&apos;a été ajouté de %1.</source>
        <translation>Adding to the archive stopped: nothing of %1 was added.</translation>
    </message>
    <message>
        <source>Adresse d&apos;archive incorrecte : %1</source>
        <translation>Wrong archive address: %1</translation>
    </message>
    <message>
        <source>L&apos;adresse de l&apos;archive ne doit pas contenir de mot de passe : le mettre dans le fichier ~/.pgpass (ou PGPASSFILE), ou le taper quand le serveur le demande.</source>
        <translation>The archive address must not hold a password: put it in the file ~/.pgpass (or PGPASSFILE), or type it when the server asks for it.</translation>
    </message>
    <message>
        <source>nom de base manquant (postgresql://utilisateur@serveur/base).</source>
        <translation>database name missing (postgresql://user@server/database).</translation>
    </message>
    <message>
        <source>option inconnue : %1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>valeur incorrecte de l&apos;option %1</source>
        <translation>wrong value of the option %1</translation>
    </message>
    <message>
        <source>Base de données : %1</source>
        <translation>Database: %1</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>le fichier est celui du moniteur %1, pas du %2.</source>
        <translation>the file is that of monitor %1, not of %2.</translation>
    </message>
    <message>
        <source>le numéro de série du moniteur n&apos;est pas connu (ni dans le nom du fichier, ni à côté) : le donner avec --serial.</source>
        <translation>the monitor&apos;s serial number is not known (neither in the file name nor beside the file): give it with --serial.</translation>
    </message>
    <message>
        <source>lecture impossible.</source>
        <translation>cannot be read.</translation>
    </message>
    <message>
        <source>Fichiers de mesures à ajouter à l&apos;archive</source>
        <translation>Measurement files to add to the archive</translation>
    </message>
    <message>
        <source>Tous les fichiers de mesures (*.csv *.txt)</source>
        <translation>All measurement files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>L&apos;archive %1 ne contient encore aucune mesure : chaque lecture y ajoute les siennes, &quot;Archiver...&quot; y ajoute des fichiers.</source>
        <translation>The archive %1 holds no measurement yet: each read-out adds its own, &quot;Archive...&quot; adds files.</translation>
    </message>
    <message>
        <source>%1 (moniteur %2) : %3 mesures, %4 nouvelles, %5 déjà archivées</source>
        <translation>%1 (monitor %2): %3 measurements, %4 new, %5 already archived</translation>
    </message>
    <message>
        <source>, %1 en conflit</source>
        <translation>, %1 in conflict</translation>
    </message>
    <message>
        <source>, %1 valeurs illisibles laissées vides</source>
        <translation>, %1 unreadable values left empty</translation>
    </message>
    <message>
        <source>Des mesures ont la même heure qu&apos;une mesure déjà archivée du même moniteur, avec d&apos;autres valeurs : elles sont gardées à part, comme conflits, et la mesure archivée n&apos;est pas changée (vro-cli archive list les compte).</source>
        <translation>Some measurements have the time of a measurement of the same monitor already archived, with other values: they are kept apart, as conflicts, and the archived measurement is not changed (vro-cli archive list counts them).</translation>
    </message>
    <message>
        <source>Ajout à l&apos;archive : %1</source>
        <translation>Adding to the archive: %1</translation>
    </message>
    <message>
        <source>Archive %1</source>
        <translation>Archive %1</translation>
    </message>
    <message>
        <source>Fichiers non ajoutés à l&apos;archive :</source>
        <translation>Files not added to the archive:</translation>
    </message>
    <message>
        <source>Les mesures sont enregistrées dans le fichier %1, mais n&apos;ont pas pu être ajoutées à l&apos;archive :</source>
        <translation>The measurements are saved in the file %1, but could not be added to the archive:</translation>
    </message>
    <message>
        <source>Elles y seront ajoutées à la prochaine lecture ou avec &quot;Archiver...&quot;.</source>
        <translation>They will be added at the next read-out or with &quot;Archive...&quot;.</translation>
    </message>
    <message>
        <source>%1 nouvelles mesures ajoutées à l&apos;archive.</source>
        <translation>%1 new measurements added to the archive.</translation>
    </message>
    <message>
        <source>Historique %1</source>
        <translation>History %1</translation>
    </message>
    <message>
        <source>L&apos;archive ne contient aucune mesure du moniteur %1 dans cette période.</source>
        <translation>The archive holds no measurement of monitor %1 in this period.</translation>
    </message>
    <message>
        <source>%1 mesures d&apos;une autre génération de moniteur sous le même numéro de série ne sont pas dans ces graphiques (vro-cli archive export les donne toutes).</source>
        <translation>%1 measurements of another monitor generation under the same serial number are not in these charts (vro-cli archive export gives them all).</translation>
    </message>
    <message>
        <source>cette archive n&apos;existe pas.</source>
        <translation>this archive does not exist.</translation>
    </message>
    <message>
        <source>un bloc de mesures est endommagé.</source>
        <translation>a block of measurements is damaged.</translation>
    </message>
    <message>
        <source>le client PostgreSQL (libpq) est introuvable : %1</source>
        <translation>the PostgreSQL client (libpq) cannot be found: %1</translation>
    </message>
</context>
<context>
    <name>ChartPrint</name>
    <message>
        <source>L&apos;impression n&apos;a pas pu commencer sur l&apos;imprimante choisie.</source>
        <translation>Printing could not start on the chosen printer.</translation>
    </message>
    <message>
        <source>L&apos;image de la fenêtre n&apos;a pas pu être capturée.</source>
        <translation>The picture of the window could not be captured.</translation>
    </message>
    <message>
        <source>la page n&apos;a pas pu être écrite entièrement (disque plein ?)</source>
        <translation>the page could not be written whole (disk full?)</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1</source>
        <translation>Cannot save the file %1</translation>
    </message>
</context>
<context>
    <name>ChartWindowBase</name>
    <message>
        <source>Graphiques</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Lecture du fichier de mesures...</source>
        <translation>Reading the measurement file...</translation>
    </message>
    <message>
        <source>Imprimer (Ctrl+P)</source>
        <translation>Print (Ctrl+P)</translation>
    </message>
    <message>
        <source>&amp;Plage de temps</source>
        <translation>&amp;Time range</translation>
    </message>
    <message>
        <source>&amp;Lisser les courbes</source>
        <translation>&amp;Smooth the curves</translation>
    </message>
    <message>
        <source>&amp;Filtrer les parasites</source>
        <translation>&amp;Filter out spikes</translation>
    </message>
    <message>
        <source>Titre 4</source>
        <translation>Title 4</translation>
    </message>
    <message>
        <source>Alarme #1</source>
        <translation>Alarm #1</translation>
    </message>
    <message>
        <source>Chocs</source>
        <translation>Shocks</translation>
    </message>
    <message>
        <source>&amp;Série entière</source>
        <translation>&amp;Whole series</translation>
    </message>
    <message>
        <source>Revenir à la série entière (touche Début)</source>
        <translation>Back to the whole series (Home key)</translation>
    </message>
    <message>
        <source>Image PNG…</source>
        <translation>PNG picture…</translation>
    </message>
    <message>
        <source>Document PDF…</source>
        <translation>PDF document…</translation>
    </message>
    <message>
        <source>Fichier de mesures CSV…</source>
        <translation>CSV measurement file…</translation>
    </message>
    <message>
        <source>&amp;Exporter</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Exporter la partie visible des graphiques</source>
        <translation>Export the visible part of the charts</translation>
    </message>
    <message>
        <source>Niveau de référence %1</source>
        <translation>Reference level %1</translation>
    </message>
    <message>
        <source>aucune mesure</source>
        <translation>no measurement</translation>
    </message>
    <message>
        <source>moy. %1, min. %2, max. %3</source>
        <translation>mean %1, min. %2, max. %3</translation>
    </message>
    <message>
        <source>Zone visible : %1</source>
        <translation>Visible: %1</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;a pas pu être écrit.</source>
        <translation>The file “%1” could not be written.</translation>
    </message>
    <message>
        <source>Images PNG (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Documents PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Fichiers de mesures (*.csv *.txt)</source>
        <translation>Measurement files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Exporter la partie visible</source>
        <translation>Export the visible part</translation>
    </message>
    <message>
        <source>Enregistrer le rapport</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Rapport PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>&amp;Rapport</source>
        <translation>&amp;Report</translation>
    </message>
    <message>
        <source>Enregistrer le rapport de mesure (PDF)</source>
        <translation>Save the measurement report (PDF)</translation>
    </message>
    <message>
        <source>Unité du radon</source>
        <translation>Radon unit</translation>
    </message>
    <message>
        <source>Niveau de référence...</source>
        <translation>Reference level...</translation>
    </message>
    <message>
        <source>Afficher le niveau de référence</source>
        <translation>Show the reference level</translation>
    </message>
    <message>
        <source>Niveau de référence</source>
        <translation>Reference level</translation>
    </message>
    <message>
        <source>Niveau de référence du radon (%1) :</source>
        <translation>Radon reference level (%1):</translation>
    </message>
    <message>
        <source>rapport</source>
        <translation>report</translation>
    </message>
    <message>
        <source>%1 lissé · %2 mesuré</source>
        <translation>%1 smoothed · %2 measured</translation>
    </message>
    <message>
        <source>%1 filtré · %2 mesuré</source>
        <translation>%1 filtered · %2 measured</translation>
    </message>
    <message>
        <source>L&apos;export</source>
        <translation>The export</translation>
    </message>
    <message>
        <source>Le rapport</source>
        <translation>The report</translation>
    </message>
    <message>
        <source>%1 est enregistré dans le fichier « %2 »,
dans le dossier %3.</source>
        <translation>%1 is saved in the file “%2”,
in the folder %3.</translation>
    </message>
    <message>
        <source>&amp;Ouvrir le dossier</source>
        <translation>&amp;Open the folder</translation>
    </message>
    <message>
        <source>Protocole du rapport : les heures retenues pour la moyenne</source>
        <translation>Protocol of the report: the hours the mean keeps</translation>
    </message>
    <message>
        <source>Protocole du rapport</source>
        <translation>Protocol of the report</translation>
    </message>
    <message>
        <source>Perturbation possible du %1 au %2 : %3</source>
        <translation>Possible disturbance from %1 to %2: %3</translation>
    </message>
    <message>
        <source>&amp;Mesure…</source>
        <translation>&amp;Measurement…</translation>
    </message>
    <message>
        <source>Fiche de mesure : client, site, opérateur, conditions, notes et périodes exclues</source>
        <translation>Measurement record: client, site, operator, conditions, notes and excluded periods</translation>
    </message>
    <message>
        <source>Période exclue du %1 au %2 : %3</source>
        <translation>Excluded period from %1 to %2: %3</translation>
    </message>
    <message>
        <source>La fiche de mesure %1 ne se lit pas : %2
Elle n&apos;est pas modifiée.</source>
        <translation>The measurement record %1 does not read: %2
It is left as it is.</translation>
    </message>
</context>
<context>
    <name>Charts</name>
    <message>
        <source>Le fichier ne contient aucune mesure.</source>
        <translation>The file contains no measurement.</translation>
    </message>
    <message>
        <source>Index de liste hors limites (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
    <message>
        <source>Ligne %1 du fichier : %2</source>
        <translation>Line %1 of the file: %2</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Lancement</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>&apos;%1&apos; est hors des valeurs possibles d&apos;une mesure</source>
        <translation>&apos;%1&apos; is beyond the possible values of a measurement</translation>
    </message>
</context>
<context>
    <name>Conversions</name>
    <message>
        <source>Division par zéro en virgule flottante</source>
        <translation>Floating point division by zero</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date et heure possible</source>
        <translation>&apos;%1&apos; is not a possible date and time</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>InterferenceTexts</name>
    <message>
        <source>température %1 °C</source>
        <translation>temperature %1 °C</translation>
    </message>
    <message>
        <source>humidité %1 %</source>
        <translation>humidity %1 %</translation>
    </message>
    <message>
        <source>pression %1 mbar</source>
        <translation>pressure %1 mbar</translation>
    </message>
    <message>
        <source>%1 h sans mesure : coupure de courant ou moniteur déplacé ?</source>
        <translation>%1 h without measurements: power cut or monitor moved?</translation>
    </message>
    <message>
        <source>%1 en %2 min avec le radon %3 % : fenêtre ouverte ou ventilation ?</source>
        <translation>%1 in %2 min with radon %3 %: window opened or ventilation?</translation>
    </message>
</context>
<context>
    <name>MeasurementFile</name>
    <message>
        <source>Impossible d&apos;ouvrir le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot open the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot read the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Les dates du fichier &quot;%1&quot; ne permettent pas de savoir si le jour précède le mois ou le suit (par exemple %2) : ouvrez-le avec les réglages régionaux sous lesquels il a été écrit.</source>
        <translation>The dates of the file &quot;%1&quot; do not tell whether the day comes before or after the month (for example %2): open it under the regional settings it was written with.</translation>
    </message>
    <message>
        <source>Ligne %1 du fichier &quot;%2&quot; : plus de %3 caractères. Ce n&apos;est pas un fichier de mesures.</source>
        <translation>Line %1 of the file &quot;%2&quot;: more than %3 characters. It is not a measurement file.</translation>
    </message>
    <message>
        <source>Le fichier &quot;%1&quot; a plus de %2 lignes. Ce n&apos;est pas un fichier de mesures.</source>
        <translation>The file &quot;%1&quot; has more than %2 lines. It is not a measurement file.</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier &quot;%1&quot;. Ce n&apos;est pas un fichier ordinaire (dossier, tube ou périphérique).</source>
        <translation>Cannot open the file &quot;%1&quot;. It is not a regular file (folder, pipe or device).</translation>
    </message>
    <message>
        <source>Le fichier &quot;%1&quot; fait plus de %2 Mo. Ce n&apos;est pas un fichier de mesures.</source>
        <translation>The file &quot;%1&quot; is larger than %2 MB. It is not a measurement file.</translation>
    </message>
    <message>
        <source>Le fichier &quot;%1&quot; a été modifié pendant sa lecture. L&apos;ouvrir à nouveau quand il ne change plus.</source>
        <translation>The file &quot;%1&quot; changed while it was read. Open it again once it no longer changes.</translation>
    </message>
</context>
<context>
    <name>MeasurementRecord</name>
    <message>
        <source>%1, le %2</source>
        <translation>%1, on %2</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Adresse du site</source>
        <translation>Site address</translation>
    </message>
    <message>
        <source>Emplacement (étage, pièce)</source>
        <translation>Location (floor, room)</translation>
    </message>
    <message>
        <source>Opérateur</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>N° de certification</source>
        <translation>Certification number</translation>
    </message>
    <message>
        <source>Société</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Objet de la mesure</source>
        <translation>Purpose of the measurement</translation>
    </message>
    <message>
        <source>Bâtiment fermé (conditions)</source>
        <translation>Closed building (conditions)</translation>
    </message>
    <message>
        <source>Chauffage et ventilation</source>
        <translation>Heating and ventilation</translation>
    </message>
    <message>
        <source>Système de remédiation</source>
        <translation>Mitigation system</translation>
    </message>
    <message>
        <source>Remédiation en marche</source>
        <translation>Mitigation running</translation>
    </message>
    <message>
        <source>Commentaires</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Mesure initiale</source>
        <translation>Initial measurement</translation>
    </message>
    <message>
        <source>Mesure de suivi</source>
        <translation>Follow-up measurement</translation>
    </message>
    <message>
        <source>Après remédiation</source>
        <translation>Post-mitigation</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Moniteur : génération %1, n° de série %2, logiciel %3</source>
        <translation>Monitor: generation %1, serial number %2, firmware %3</translation>
    </message>
    <message>
        <source>Coefficient d&apos;étalonnage : %1 ; bruit de fond : %2</source>
        <translation>Calibration coefficient: %1; background: %2</translation>
    </message>
    <message>
        <source>Lu le %1</source>
        <translation>Read on %1</translation>
    </message>
    <message>
        <source>Notes :</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Périodes exclues :</source>
        <translation>Excluded periods:</translation>
    </message>
    <message>
        <source>retirée : %1  (%2)</source>
        <translation>withdrawn: %1  (%2)</translation>
    </message>
    <message>
        <source> par %1</source>
        <translation> by %1</translation>
    </message>
</context>
<context>
    <name>MeasurementRecordDialog</name>
    <message>
        <source>Fiche de mesure – %1</source>
        <translation>Measurement record – %1</translation>
    </message>
    <message>
        <source>Fiche</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Moniteur et étalonnage</source>
        <translation>Monitor and calibration</translation>
    </message>
    <message>
        <source>Notes et exclusions</source>
        <translation>Notes and exclusions</translation>
    </message>
    <message>
        <source>Enre&amp;gistrer</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Retirer l&apos;exclusion</source>
        <translation>Withdraw the exclusion</translation>
    </message>
    <message>
        <source>Raison du retrait de l&apos;exclusion du %1 au %2 :</source>
        <translation>Reason for withdrawing the exclusion from %1 to %2:</translation>
    </message>
    <message>
        <source>C&amp;lient</source>
        <translation>&amp;Client</translation>
    </message>
    <message>
        <source>&amp;Adresse du site</source>
        <translation>Site &amp;address</translation>
    </message>
    <message>
        <source>&amp;Emplacement (étage, pièce)</source>
        <translation>&amp;Location (floor, room)</translation>
    </message>
    <message>
        <source>&amp;Opérateur</source>
        <translation>&amp;Operator</translation>
    </message>
    <message>
        <source>N° de cer&amp;tification</source>
        <translation>Cer&amp;tification number</translation>
    </message>
    <message>
        <source>&amp;Société</source>
        <translation>Co&amp;mpany</translation>
    </message>
    <message>
        <source>O&amp;bjet de la mesure</source>
        <translation>&amp;Purpose of the measurement</translation>
    </message>
    <message>
        <source>Bâtiment fermé (&amp;conditions)</source>
        <translation>Closed &amp;building (conditions)</translation>
    </message>
    <message>
        <source>C&amp;hauffage et ventilation</source>
        <translation>&amp;Heating and ventilation</translation>
    </message>
    <message>
        <source>Système de &amp;remédiation</source>
        <translation>Mitigation s&amp;ystem</translation>
    </message>
    <message>
        <source>Remé&amp;diation en marche</source>
        <translation>Mitigation &amp;running</translation>
    </message>
    <message>
        <source>Co&amp;mmentaires</source>
        <translation>Comm&amp;ents</translation>
    </message>
    <message>
        <source>Génération</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>N° de série</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Logiciel</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Coefficient d&apos;étalonnage (paramètre 01)</source>
        <translation>Calibration coefficient (parameter 01)</translation>
    </message>
    <message>
        <source>Bruit de fond (paramètre 02)</source>
        <translation>Background (parameter 02)</translation>
    </message>
    <message>
        <source>Lu le</source>
        <translation>Read on</translation>
    </message>
    <message>
        <source>Le moniteur n&apos;est connu que lorsque « Lire » a écrit la fiche.</source>
        <translation>The monitor is known only when “Read” wrote the record.</translation>
    </message>
    <message>
        <source>par exemple %1</source>
        <translation>for example %1</translation>
    </message>
    <message>
        <source>&amp;Date du dernier étalonnage</source>
        <translation>Last calibration &amp;date</translation>
    </message>
    <message>
        <source>&amp;Incertitude du coefficient (%, k = 1)</source>
        <translation>Coefficient &amp;uncertainty (%, k = 1)</translation>
    </message>
    <message>
        <source>Étalonnage : sans numéro de série, il ne peut être gardé.</source>
        <translation>Calibration: without a serial number it cannot be kept.</translation>
    </message>
    <message>
        <source>Étalonnage du moniteur %1 (gardé pour ce moniteur) :</source>
        <translation>Calibration of the monitor %1 (kept for this monitor):</translation>
    </message>
    <message>
        <source>La période proposée est celle que montrent les graphiques : zoomez sur la partie voulue (glisser un rectangle) avant d&apos;ouvrir ce formulaire, ou réglez les dates. Une note porte sur le début de la période.</source>
        <translation>The period proposed is the one the charts show: zoom in on the part you want (drag a rectangle) before opening this form, or set the dates. A note is at the start of the period.</translation>
    </message>
    <message>
        <source>&amp;Période du</source>
        <translation>&amp;Period from</translation>
    </message>
    <message>
        <source>au</source>
        <translation>to</translation>
    </message>
    <message>
        <source>&amp;Texte ou raison</source>
        <translation>&amp;Text or reason</translation>
    </message>
    <message>
        <source>Ajouter une &amp;note</source>
        <translation>Add a &amp;note</translation>
    </message>
    <message>
        <source>Ajouter une e&amp;xclusion</source>
        <translation>Add an e&amp;xclusion</translation>
    </message>
    <message>
        <source>&amp;Retirer l&apos;exclusion choisie…</source>
        <translation>&amp;Withdraw the chosen exclusion…</translation>
    </message>
    <message>
        <source>Moment</source>
        <translation>Moment</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>By</translation>
    </message>
    <message>
        <source>Le</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Au</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Raison</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Retrait</source>
        <translation>Withdrawal</translation>
    </message>
    <message>
        <source>retirée par %1 le %2 : %3</source>
        <translation>withdrawn by %1 on %2: %3</translation>
    </message>
    <message>
        <source>Écrivez le texte de la note.</source>
        <translation>Write the text of the note.</translation>
    </message>
    <message>
        <source>Le début de la période exclue doit précéder sa fin.</source>
        <translation>The start of the excluded period must come before its end.</translation>
    </message>
    <message>
        <source>Écrivez la raison de l&apos;exclusion.</source>
        <translation>Write the reason for the exclusion.</translation>
    </message>
    <message>
        <source>Choisissez dans la liste la période exclue à retirer.</source>
        <translation>Choose the excluded period to withdraw in the list.</translation>
    </message>
    <message>
        <source>Cette exclusion est déjà retirée.</source>
        <translation>This exclusion is withdrawn already.</translation>
    </message>
    <message>
        <source>L&apos;incertitude du coefficient est un pourcentage de 0 à 100.</source>
        <translation>The coefficient uncertainty is a percentage from 0 to 100.</translation>
    </message>
    <message>
        <source>La fiche de mesure %1 n&apos;a pas pu être écrite :
%2</source>
        <translation>The measurement record %1 could not be written:
%2</translation>
    </message>
    <message>
        <source> par %1</source>
        <translation> by %1</translation>
    </message>
    <message>
        <source>La fiche de mesure %1 ne se lit pas : %2
Elle n&apos;est pas modifiée.</source>
        <translation>The measurement record %1 does not read: %2
It is left as it is.</translation>
    </message>
</context>
<context>
    <name>MeasurementReport</name>
    <message>
        <source>%1 j %2 h %3 min</source>
        <translation>%1 d %2 h %3 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Génération</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>1 (VRO)</source>
        <translation>1 (VRO)</translation>
    </message>
    <message>
        <source>2 (VRO 2)</source>
        <translation>2 (VRO 2)</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>%1 sur %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Nombre de séries</source>
        <translation>Number of series</translation>
    </message>
    <message>
        <source>Début</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fin</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation>Number of measurements</translation>
    </message>
    <message>
        <source>Niveau de référence</source>
        <translation>Reference level</translation>
    </message>
    <message>
        <source>Filtre des parasites</source>
        <translation>Spike filter</translation>
    </message>
    <message>
        <source>Radon : moyenne</source>
        <translation>Radon: mean</translation>
    </message>
    <message>
        <source>Radon : médiane</source>
        <translation>Radon: median</translation>
    </message>
    <message>
        <source>Radon : minimum</source>
        <translation>Radon: minimum</translation>
    </message>
    <message>
        <source>Radon : maximum</source>
        <translation>Radon: maximum</translation>
    </message>
    <message>
        <source>Radon : écart type</source>
        <translation>Radon: standard deviation</translation>
    </message>
    <message>
        <source>Radon : plus haute moyenne journalière</source>
        <translation>Radon: highest daily mean</translation>
    </message>
    <message>
        <source>Radon : jour de cette moyenne</source>
        <translation>Radon: day of that mean</translation>
    </message>
    <message>
        <source>Part du temps au-dessus de la référence</source>
        <translation>Share of time above the reference</translation>
    </message>
    <message>
        <source>%1 : moyenne</source>
        <translation>%1: mean</translation>
    </message>
    <message>
        <source>%1 : minimum</source>
        <translation>%1: minimum</translation>
    </message>
    <message>
        <source>%1 : maximum</source>
        <translation>%1: maximum</translation>
    </message>
    <message>
        <source>Moyenne journalière du %1</source>
        <translation>Daily mean of %1</translation>
    </message>
    <message>
        <source>Autres grandeurs</source>
        <translation>Other quantities</translation>
    </message>
    <message>
        <source>Grandeur</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Radon</source>
        <translation>Radon</translation>
    </message>
    <message>
        <source>Niveau de référence %1 %2</source>
        <translation>Reference level %1 %2</translation>
    </message>
    <message>
        <source>Rapport établi le %1</source>
        <translation>Report made on %1</translation>
    </message>
    <message>
        <source>Moyennes journalières du radon</source>
        <translation>Daily radon means</translation>
    </message>
    <message>
        <source>Rapport de mesure du radon</source>
        <translation>Radon measurement report</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le rapport %1</source>
        <translation>Cannot save the report %1</translation>
    </message>
    <message>
        <source>VRO (1re génération)</source>
        <translation>VRO (first generation)</translation>
    </message>
    <message>
        <source>VRO 2 (2e génération)</source>
        <translation>VRO 2 (second generation)</translation>
    </message>
    <message>
        <source>Moniteur %1, numéro de série %2</source>
        <translation>Monitor %1, serial number %2</translation>
    </message>
    <message>
        <source>Fichier : %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Série de mesures</source>
        <translation>Measurement series</translation>
    </message>
    <message numerus="yes">
        <source>… et %n autre(s) jour(s)</source>
        <translation>
            <numerusform>… and %n other day</numerusform>
            <numerusform>… and %n other days</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 sur %2, partie affichée</source>
        <translation>%1 of %2, part shown</translation>
    </message>
    <message>
        <source>pondérée par la durée de chaque mesure</source>
        <translation>weighted by the duration of each measurement</translation>
    </message>
    <message numerus="yes">
        <source>%n mesure(s) de radon remplacée(s) sur les courbes et dans les chiffres</source>
        <translation>
            <numerusform>%n radon measurement replaced on the curves and in the figures</numerusform>
            <numerusform>%n radon measurements replaced on the curves and in the figures</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Données simulées</source>
        <translation>Simulated data</translation>
    </message>
    <message>
        <source>Données</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>simulées (moniteur de démonstration), pas des mesures</source>
        <translation>simulated (demonstration monitor), not measurements</translation>
    </message>
    <message>
        <source>Moniteur SIMULÉ %1, numéro de série %2 : données de démonstration, pas des mesures</source>
        <translation>SIMULATED monitor %1, serial number %2: demonstration data, not measurements</translation>
    </message>
    <message>
        <source>fiche illisible</source>
        <translation>unreadable record</translation>
    </message>
    <message>
        <source>pas de décision : la mesure ne respecte pas le protocole</source>
        <translation>no decision: the measurement does not meet the protocol</translation>
    </message>
    <message>
        <source>inconnue</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Adresse du site</source>
        <translation>Site address</translation>
    </message>
    <message>
        <source>Opérateur</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Société</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Objet de la mesure</source>
        <translation>Purpose of the measurement</translation>
    </message>
    <message>
        <source>Chauffage et ventilation</source>
        <translation>Heating and ventilation</translation>
    </message>
    <message>
        <source>Système de remédiation</source>
        <translation>Mitigation system</translation>
    </message>
    <message>
        <source>Commentaires</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>lue</source>
        <translation>read</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>illisible : %1</source>
        <translation>unreadable: %1</translation>
    </message>
    <message>
        <source>Fiche de mesure</source>
        <translation>Measurement record</translation>
    </message>
    <message>
        <source>Fiche de mesure : erreur</source>
        <translation>Measurement record: error</translation>
    </message>
    <message>
        <source>Moniteur : génération</source>
        <translation>Monitor: generation</translation>
    </message>
    <message>
        <source>Moniteur : numéro de série</source>
        <translation>Monitor: serial number</translation>
    </message>
    <message>
        <source>Moniteur : micrologiciel</source>
        <translation>Monitor: firmware</translation>
    </message>
    <message>
        <source>Moniteur : coefficient lu</source>
        <translation>Monitor: coefficient read</translation>
    </message>
    <message>
        <source>Moniteur : bruit de fond lu</source>
        <translation>Monitor: background read</translation>
    </message>
    <message>
        <source>Moniteur : lu le</source>
        <translation>Monitor: read on</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Période exclue</source>
        <translation>Excluded period</translation>
    </message>
    <message>
        <source>Identifiant du rapport</source>
        <translation>Report identifier</translation>
    </message>
    <message>
        <source>Protocole</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Protocole respecté</source>
        <translation>Protocol met</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non : %1</source>
        <translation>no: %1</translation>
    </message>
    <message>
        <source>Raisons</source>
        <translation>Reasons</translation>
    </message>
    <message>
        <source>Protocole : début</source>
        <translation>Protocol: start</translation>
    </message>
    <message>
        <source>Protocole : fin</source>
        <translation>Protocol: end</translation>
    </message>
    <message>
        <source>Moyenne du protocole</source>
        <translation>Protocol mean</translation>
    </message>
    <message>
        <source>Heures retenues</source>
        <translation>Hours kept</translation>
    </message>
    <message>
        <source>Heures écartées</source>
        <translation>Hours discarded</translation>
    </message>
    <message>
        <source>Coefficient d&apos;étalonnage (Bq/m³ par impulsion/h)</source>
        <translation>Calibration coefficient (Bq/m³ per count/h)</translation>
    </message>
    <message>
        <source>Bruit de fond (impulsions/h)</source>
        <translation>Background (counts/h)</translation>
    </message>
    <message>
        <source>Incertitude d&apos;étalonnage (k = 1)</source>
        <translation>Calibration uncertainty (k = 1)</translation>
    </message>
    <message>
        <source>Origine de l&apos;étalonnage</source>
        <translation>Calibration source</translation>
    </message>
    <message>
        <source>Date d&apos;étalonnage</source>
        <translation>Calibration date</translation>
    </message>
    <message>
        <source>Résultat (moyenne ± U, k = 2)</source>
        <translation>Result (mean ± U, k = 2)</translation>
    </message>
    <message>
        <source>Incertitude type u</source>
        <translation>Standard uncertainty u</translation>
    </message>
    <message>
        <source>Incertitude élargie U (k = 2)</source>
        <translation>Expanded uncertainty U (k = 2)</translation>
    </message>
    <message>
        <source>Seuil de décision</source>
        <translation>Decision threshold</translation>
    </message>
    <message>
        <source>Limite de détection</source>
        <translation>Detection limit</translation>
    </message>
    <message>
        <source>Étalonnage compris dans u</source>
        <translation>Calibration included in u</translation>
    </message>
    <message>
        <source>Mesures ramenées à 0</source>
        <translation>Measurements clipped at 0</translation>
    </message>
    <message>
        <source>comptage seul : l&apos;incertitude d&apos;étalonnage n&apos;est pas réglée</source>
        <translation>counting only: the calibration uncertainty is not set</translation>
    </message>
    <message numerus="yes">
        <source>%n mesure(s) ramenée(s) à 0 : leurs impulsions ne se retrouvent pas</source>
        <translation>
            <numerusform>%n measurement clipped at 0: its counts cannot be recovered</numerusform>
            <numerusform>%n measurements clipped at 0: their counts cannot be recovered</numerusform>
        </translation>
    </message>
    <message>
        <source>Incertitude</source>
        <translation>Uncertainty</translation>
    </message>
    <message>
        <source>Décision</source>
        <translation>Decision</translation>
    </message>
    <message>
        <source>Origine du niveau de référence</source>
        <translation>Origin of the reference level</translation>
    </message>
    <message>
        <source>Perturbations relevées</source>
        <translation>Disturbances found</translation>
    </message>
    <message>
        <source>Perturbation</source>
        <translation>Disturbance</translation>
    </message>
    <message>
        <source>Rapport n° %1</source>
        <translation>Report no. %1</translation>
    </message>
    <message>
        <source>Page %1 sur %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>non renseigné</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>par %1, le %2</source>
        <translation>by %1, on %2</translation>
    </message>
    <message>
        <source>par %1</source>
        <translation>by %1</translation>
    </message>
    <message>
        <source>le %1</source>
        <translation>on %1</translation>
    </message>
    <message>
        <source>mesure initiale</source>
        <translation>initial measurement</translation>
    </message>
    <message>
        <source>mesure de suivi</source>
        <translation>follow-up measurement</translation>
    </message>
    <message>
        <source>contrôle après travaux de remédiation</source>
        <translation>check after mitigation work</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
    <message>
        <source>aucun : la série entière</source>
        <translation>none: the whole series</translation>
    </message>
    <message>
        <source>none : la série entière</source>
        <translation>none: the whole series</translation>
    </message>
    <message>
        <source>mah : ANSI/AARST MAH, moniteur en continu, court terme (4 premières heures écartées, au moins 48 h contiguës)</source>
        <translation>mah: ANSI/AARST MAH, continuous monitor, short term (first 4 hours discarded, at least 48 contiguous hours)</translation>
    </message>
    <message>
        <source>fr : dépistage réglementaire (du 15 septembre au 30 avril, au moins 2 mois)</source>
        <translation>fr: regulatory screening (15 September to 30 April, at least 2 months)</translation>
    </message>
    <message>
        <source>hc : Santé Canada, long terme (au moins 91 jours)</source>
        <translation>hc: Health Canada, long term (at least 91 days)</translation>
    </message>
    <message>
        <source>aucun résultat : aucune mesure retenue</source>
        <translation>no result: no measurement used</translation>
    </message>
    <message>
        <source>&lt; %1 (inférieure au seuil de décision)</source>
        <translation>&lt; %1 (below the decision threshold)</translation>
    </message>
    <message>
        <source>%1 ± %2 %3 (incertitude élargie, k = %4)</source>
        <translation>%1 ± %2 %3 (expanded uncertainty, k = %4)</translation>
    </message>
    <message>
        <source>%1, incertitude inconnue</source>
        <translation>%1, uncertainty unknown</translation>
    </message>
    <message>
        <source>inférieure au niveau de référence</source>
        <translation>below the reference level</translation>
    </message>
    <message>
        <source>supérieure au niveau de référence</source>
        <translation>above the reference level</translation>
    </message>
    <message>
        <source>le dépassement du niveau de référence ne peut être exclu : prolonger la mesure</source>
        <translation>exceeding the reference level cannot be excluded: extend the measurement</translation>
    </message>
    <message>
        <source>aucune décision donnée</source>
        <translation>no decision given</translation>
    </message>
    <message>
        <source>aucune décision : l&apos;incertitude du résultat est inconnue</source>
        <translation>no decision: the uncertainty of the result is unknown</translation>
    </message>
    <message>
        <source>moyenne + U = %1 &lt; niveau de référence %2</source>
        <translation>mean + U = %1 &lt; reference level %2</translation>
    </message>
    <message>
        <source>moyenne − U = %1 &gt; niveau de référence %2</source>
        <translation>mean − U = %1 &gt; reference level %2</translation>
    </message>
    <message>
        <source>le niveau de référence %1 est compris entre moyenne − U = %2 et moyenne + U = %3</source>
        <translation>the reference level %1 lies between mean − U = %2 and mean + U = %3</translation>
    </message>
    <message>
        <source>une décision compare moyenne ± U (k = 2) au niveau de référence %1</source>
        <translation>a decision compares mean ± U (k = 2) with the reference level %1</translation>
    </message>
    <message>
        <source>une décision compare moyenne ± U (k = 2) au niveau de référence %1 ; sans incertitude connue elle n&apos;est pas donnée</source>
        <translation>a decision compares mean ± U (k = 2) with the reference level %1; without a known uncertainty none is given</translation>
    </message>
    <message>
        <source>écartée</source>
        <translation>discarded</translation>
    </message>
    <message>
        <source>filtrée</source>
        <translation>filtered</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>HR</source>
        <translation>RH</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Date et heure</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Radon
%1</source>
        <translation>Radon
%1</translation>
    </message>
    <message>
        <source>Remarque</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>Chaque enregistrement du fichier, à l&apos;heure locale du fichier ; radon tel que mesuré, en %1.</source>
        <translation>Every record of the file, at the file&apos;s local time; radon as measured, in %1.</translation>
    </message>
    <message>
        <source>« écartée » : mesure que le protocole ne retient pas.</source>
        <translation>“discarded”: a measurement the protocol does not use.</translation>
    </message>
    <message>
        <source>« filtrée » : valeur remplacée sur les courbes et dans les statistiques par le filtre des parasites.</source>
        <translation>“filtered”: a value the spike filter replaced on the curves and in the statistics.</translation>
    </message>
    <message>
        <source>Rapport de mesure du radon (suite)</source>
        <translation>Radon measurement report (continued)</translation>
    </message>
    <message>
        <source>moniteur de démonstration, ces valeurs ne sont pas des mesures.</source>
        <translation>demonstration monitor, these values are not measurements.</translation>
    </message>
    <message>
        <source>Aucune fiche de mesure n&apos;accompagne ce fichier : les rubriques qu&apos;elle renseigne sont indiquées « non renseigné ».</source>
        <translation>No measurement record comes with this file: the items it gives are shown “not given”.</translation>
    </message>
    <message>
        <source>N° de certification</source>
        <translation>Certification no.</translation>
    </message>
    <message>
        <source>Emplacement</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>donné à la commande</source>
        <translation>given on the command line</translation>
    </message>
    <message>
        <source>lu dans le moniteur</source>
        <translation>read from the monitor</translation>
    </message>
    <message>
        <source>Moniteur</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>N° de série</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>Micrologiciel</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Coefficient d&apos;étalonnage</source>
        <translation>Calibration coefficient</translation>
    </message>
    <message>
        <source>%1 Bq/m³ par coup/h</source>
        <translation>%1 Bq/m³ per count/h</translation>
    </message>
    <message>
        <source>Bruit de fond</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>%1 coup(s)/h</source>
        <translation>%1 count(s)/h</translation>
    </message>
    <message>
        <source>Incertitude d&apos;étalonnage</source>
        <translation>Calibration uncertainty</translation>
    </message>
    <message>
        <source>%1 % (k = 1)</source>
        <translation>%1 % (k = 1)</translation>
    </message>
    <message>
        <source>Intervenant et lieu</source>
        <translation>Measurer and place</translation>
    </message>
    <message>
        <source>Moniteur et étalonnage</source>
        <translation>Monitor and calibration</translation>
    </message>
    <message>
        <source>Fuseau horaire</source>
        <translation>Time zone</translation>
    </message>
    <message>
        <source>heure locale du fichier ; décalage UTC du fuseau de cet ordinateur (%1)</source>
        <translation>local time of the file; UTC offset of this computer&apos;s zone (%1)</translation>
    </message>
    <message>
        <source>Intervalle de mesure</source>
        <translation>Measurement interval</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>aucune (pas de protocole)</source>
        <translation>none (no protocol)</translation>
    </message>
    <message>
        <source>Période de mesure</source>
        <translation>Measurement period</translation>
    </message>
    <message>
        <source>Empreinte SHA-256 du fichier de mesures : %1</source>
        <translation>SHA-256 of the measurement file: %1</translation>
    </message>
    <message>
        <source>Heures écartées et motifs :</source>
        <translation>Hours discarded and why:</translation>
    </message>
    <message>
        <source>%1 – %2 (%3) : %4</source>
        <translation>%1 – %2 (%3): %4</translation>
    </message>
    <message>
        <source>Résultat</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Concentration moyenne en radon : %1</source>
        <translation>Mean radon concentration: %1</translation>
    </message>
    <message>
        <source>pondérée par la durée de chaque mesure, sur les mesures retenues par le protocole, telles que mesurées</source>
        <translation>weighted by the duration of each measurement, over the measurements the protocol uses, as measured</translation>
    </message>
    <message>
        <source>pondérée par la durée de chaque mesure, sur la série entière</source>
        <translation>weighted by the duration of each measurement, over the whole series</translation>
    </message>
    <message>
        <source>Validité du protocole</source>
        <translation>Protocol validity</translation>
    </message>
    <message>
        <source>valide</source>
        <translation>valid</translation>
    </message>
    <message>
        <source>non valide : %1</source>
        <translation>not valid: %1</translation>
    </message>
    <message>
        <source>Incertitude-type u (k = 1)</source>
        <translation>Standard uncertainty u (k = 1)</translation>
    </message>
    <message>
        <source>Incertitude élargie U (k = %1)</source>
        <translation>Expanded uncertainty U (k = %1)</translation>
    </message>
    <message>
        <source>Seuil de décision (k = %1)</source>
        <translation>Decision threshold (k = %1)</translation>
    </message>
    <message>
        <source>Comptage</source>
        <translation>Counts</translation>
    </message>
    <message>
        <source>%1 coups en %2</source>
        <translation>%1 counts in %2</translation>
    </message>
    <message>
        <source>inconnue : sans le coefficient d&apos;étalonnage et le bruit de fond du moniteur, elle n&apos;est pas estimée</source>
        <translation>unknown: without the monitor&apos;s calibration coefficient and background it is not estimated</translation>
    </message>
    <message>
        <source>Interprétation (avis, et non résultat de mesure)</source>
        <translation>Interpretation (an opinion, not a measurement result)</translation>
    </message>
    <message>
        <source>Fondement</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Origine du niveau</source>
        <translation>Origin of the level</translation>
    </message>
    <message>
        <source>Conditions de mesure</source>
        <translation>Measurement conditions</translation>
    </message>
    <message>
        <source>Bâtiment</source>
        <translation>Building</translation>
    </message>
    <message>
        <source>En fonctionnement</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Périodes exclues</source>
        <translation>Excluded periods</translation>
    </message>
    <message>
        <source>%1 – %2 : %3</source>
        <translation>%1 – %2: %3</translation>
    </message>
    <message>
        <source>retirée : %1</source>
        <translation>withdrawn: %1</translation>
    </message>
    <message>
        <source>Interférences et interruptions observées</source>
        <translation>Interference and interruptions observed</translation>
    </message>
    <message>
        <source>Aucune signalée</source>
        <translation>None flagged</translation>
    </message>
    <message>
        <source>Recommandations</source>
        <translation>Advice</translation>
    </message>
    <message>
        <source>Refaire la mesure au moins tous les 5 ans, et au moins tous les 2 ans après des travaux de remédiation.</source>
        <translation>Measure again at least every 5 years, and at least every 2 years after mitigation work.</translation>
    </message>
    <message>
        <source>Refaire la mesure après des travaux qui modifient le bâtiment, son chauffage ou sa ventilation.</source>
        <translation>Measure again after work that changes the building, its heating or its ventilation.</translation>
    </message>
    <message>
        <source>Limites</source>
        <translation>Limitations</translation>
    </message>
    <message>
        <source>Le résultat vaut pour l&apos;emplacement et la période mesurés : la concentration en radon varie d&apos;une pièce à l&apos;autre, du jour à la nuit, avec la saison et le temps qu&apos;il fait.</source>
        <translation>The result holds for the location and period measured: the radon concentration varies from room to room, from day to night, with the season and the weather.</translation>
    </message>
    <message>
        <source>L&apos;incertitude tient compte du comptage et de l&apos;étalonnage du moniteur, non de la variation du radon dans le temps.</source>
        <translation>The uncertainty covers the counting and the monitor&apos;s calibration, not how radon varies over time.</translation>
    </message>
    <message>
        <source>L&apos;interprétation est un avis fondé sur le niveau de référence indiqué.</source>
        <translation>The interpretation is an opinion based on the reference level stated.</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Nom : %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Signature :</source>
        <translation>Signature:</translation>
    </message>
    <message>
        <source>Statistiques et courbes de la série</source>
        <translation>Statistics and curves of the series</translation>
    </message>
    <message numerus="yes">
        <source>Annexe : données horaires (%n mesure(s))</source>
        <translation>
            <numerusform>Appendix: hourly data (%n measurement)</numerusform>
            <numerusform>Appendix: hourly data (%n measurements)</numerusform>
        </translation>
    </message>
    <message>
        <source>Annexe : données horaires (suite)</source>
        <translation>Appendix: hourly data (continued)</translation>
    </message>
    <message>
        <source>fichier de mesures %1, SHA-256 %2</source>
        <translation>measurement file %1, SHA-256 %2</translation>
    </message>
    <message>
        <source>%1 n° %2</source>
        <translation>%1 no. %2</translation>
    </message>
</context>
<context>
    <name>MessageDlgCaptions</name>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abandonner</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Ignorer</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Tous</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>Non à &amp;tout</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Oui à t&amp;out</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>&amp;Aide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Réessayer</source>
        <translation>&amp;Retry</translation>
    </message>
</context>
<context>
    <name>MonitorLink</name>
    <message>
        <source>Impossible d&apos;ouvrir le port %1 : %2</source>
        <translation>Cannot open port %1: %2</translation>
    </message>
    <message>
        <source>le port est utilisé par un autre programme</source>
        <translation>the port is in use by another program</translation>
    </message>
    <message>
        <source>accès refusé</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>Le port %1 est utilisé par un autre programme : fermez ce programme, puis recommencez.</source>
        <translation>Port %1 is in use by another program: close that program, then try again.</translation>
    </message>
    <message>
        <source>Accès refusé au port %1 : ajoutez votre compte au groupe « dialout » (sudo usermod -aG dialout $USER ; « uucp » sur certains systèmes), puis ouvrez une nouvelle session.</source>
        <translation>Access to port %1 denied: add your account to the “dialout” group (sudo usermod -aG dialout $USER; “uucp” on some systems), then log in again.</translation>
    </message>
    <message>
        <source>Accès refusé au pont USB du VRO 2 : installez la règle udev fournie avec le programme, ajoutez votre compte au groupe « plugdev » (sudo usermod -aG plugdev $USER), ouvrez une nouvelle session, puis rebranchez le moniteur.</source>
        <translation>Access to the USB bridge of the VRO 2 denied: install the udev rule supplied with the program, add your account to the “plugdev” group (sudo usermod -aG plugdev $USER), log in again, then plug the monitor in again.</translation>
    </message>
    <message>
        <source>Commande %1 non envoyée : le VRO ne peut pas recevoir le caractère %2.</source>
        <translation>Command %1 not sent: the VRO cannot take the character %2.</translation>
    </message>
</context>
<context>
    <name>NewSeries</name>
    <message>
        <source>Connexion en cours...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Effacement des mesures...</source>
        <translation>Erasing the measurements...</translation>
    </message>
    <message>
        <source>Effacer la mémoire et régler l&apos;heure ?</source>
        <translation>Erase the memory and set the time?</translation>
    </message>
    <message>
        <source>Erreur de communication avec VRO</source>
        <translation>Communication error with VRO</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Recherche VRO...</source>
        <translation>Searching for VRO...</translation>
    </message>
    <message>
        <source>Redémarrage...</source>
        <translation>Restarting...</translation>
    </message>
    <message>
        <source>Réglage de l&apos;horloge...</source>
        <translation>Setting the clock...</translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation>VRO not found</translation>
    </message>
    <message>
        <source>L&apos;opération est arrêtée avant l&apos;effacement : les mesures sont toujours dans le VRO.</source>
        <translation>The operation stopped before the erase: the measurements are still in the VRO.</translation>
    </message>
    <message>
        <source>Le VRO n&apos;a pas indiqué combien de mesures il contient.</source>
        <translation>The VRO did not say how many measurements it holds.</translation>
    </message>
    <message>
        <source>La mémoire du VRO ne contient aucune mesure.</source>
        <translation>The VRO&apos;s memory holds no measurement.</translation>
    </message>
    <message>
        <source>La mémoire du VRO contient 1 mesure : elle sera effacée.</source>
        <translation>The VRO&apos;s memory holds 1 measurement: it will be erased.</translation>
    </message>
    <message>
        <source>La mémoire du VRO contient %1 mesures : elles seront effacées.</source>
        <translation>The VRO&apos;s memory holds %1 measurements: they will be erased.</translation>
    </message>
    <message>
        <source>Le VRO n&apos;a pas confirmé la commande %1 (réglage de l&apos;horloge).</source>
        <translation>The VRO did not confirm the command %1 (clock setting).</translation>
    </message>
    <message>
        <source>Le VRO n&apos;a pas confirmé l&apos;effacement des mesures (commande SM) : elles sont peut-être encore dans sa mémoire.</source>
        <translation>The VRO did not confirm the erase of the measurements (command SM): they may still be in its memory.</translation>
    </message>
    <message>
        <source>Le VRO n&apos;a pas confirmé le redémarrage (commande SR) : il ne mesure peut-être pas.</source>
        <translation>The VRO did not confirm the restart (command SR): it may not be measuring.</translation>
    </message>
    <message>
        <source>Vérifier le branchement, puis relancer.</source>
        <translation>Check the connection, then restart.</translation>
    </message>
</context>
<context>
    <name>OpenMeasurementFile</name>
    <message>
        <source>Fichier incorrect !</source>
        <translation>Incorrect file!</translation>
    </message>
    <message>
        <source>Fichier csv (séparateur = point-virgule) (*.csv)|*.csv|Fichier texte (séparateur = tabulation) (*.txt)|*.txt</source>
        <translation>csv file (separator = semicolon) (*.csv)|*.csv|Text file (separator = tab) (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>Ligne %1 du fichier &quot;%2&quot; : aucune valeur, seulement des séparateurs. Supprimer cette ligne pour ouvrir le fichier.</source>
        <translation>Line %1 of the file &quot;%2&quot;: no values, separators only. Delete this line to open the file.</translation>
    </message>
    <message>
        <source>Lecture du fichier de mesures...</source>
        <translation>Reading the measurement file...</translation>
    </message>
    <message>
        <source>Le fichier est vide : il n&apos;a pas de ligne 1 de titres de colonnes.</source>
        <translation>The file is empty: it has no line 1 of column titles.</translation>
    </message>
    <message>
        <source>Ligne 1 : les titres de colonnes « %1 » ne contiennent ni « Date VRO » ni « Date (VRO2) » ; ce n&apos;est pas un fichier de mesures d&apos;un VRO.</source>
        <translation>Line 1: the column titles “%1” contain neither “Date VRO” nor “Date (VRO2)”; this is not a VRO measurement file.</translation>
    </message>
</context>
<context>
    <name>OutputGuard</name>
    <message>
        <source>%1 est le fichier de mesures lu : il ne peut pas être remplacé par le fichier écrit.</source>
        <translation>%1 is the measurement file read: it cannot be replaced by the file written.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier ordinaire (dossier, périphérique, tube...) : il n&apos;est pas remplacé.</source>
        <translation>%1 is not a regular file (folder, device, pipe...): it is not replaced.</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà.</source>
        <translation>The file %1 already exists.</translation>
    </message>
    <message>
        <source>ce nom est celui d&apos;un dossier, d&apos;un périphérique ou d&apos;un tube, pas d&apos;un fichier ordinaire.</source>
        <translation>this name is that of a folder, a device or a pipe, not of a regular file.</translation>
    </message>
    <message>
        <source>le fichier n&apos;a pas été ouvert.</source>
        <translation>the file was not opened.</translation>
    </message>
</context>
<context>
    <name>ParamChecks</name>
    <message>
        <source>vide</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>« %1 » : des chiffres seulement</source>
        <translation>“%1”: digits only</translation>
    </message>
    <message>
        <source>« %1 » : un nombre, avec un point décimal (1.5)</source>
        <translation>“%1”: a number, with a decimal point (1.5)</translation>
    </message>
    <message>
        <source>« %1 » : un nombre, avec un point décimal (-1.5)</source>
        <translation>“%1”: a number, with a decimal point (-1.5)</translation>
    </message>
    <message>
        <source>« %1 » : un nombre entier (300)</source>
        <translation>“%1”: a whole number (300)</translation>
    </message>
    <message>
        <source>« %1 » : un nombre entier de 0 à 100</source>
        <translation>“%1”: a whole number from 0 to 100</translation>
    </message>
    <message>
        <source>« %1 » : une date jj/mm/aa ou mm/aa (année à 2 ou 4 chiffres)</source>
        <translation>“%1”: a date dd/mm/yy or mm/yy (two- or four-digit year)</translation>
    </message>
    <message>
        <source>aucune valeur de la liste (%1)</source>
        <translation>no value of the list (%1)</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ParamFile</name>
    <message>
        <source>Fichier Paramètres VRO (*.vro)</source>
        <translation>VRO parameter file (*.vro)</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1</source>
        <translation>Cannot save the file %1</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>section [%1] absente</source>
        <translation>section [%1] missing</translation>
    </message>
    <message>
        <source>%1 absent</source>
        <translation>%1 missing</translation>
    </message>
    <message>
        <source>Paramètres non écrits :</source>
        <translation>Parameters not written:</translation>
    </message>
    <message>
        <source>« %1 » au lieu de 0 ou 1</source>
        <translation>“%1” instead of 0 or 1</translation>
    </message>
    <message>
        <source>« %1 » au lieu d&apos;un numéro de 0 à %2</source>
        <translation>“%1” instead of a number from 0 to %2</translation>
    </message>
    <message>
        <source>caractère %1 que le VRO ne peut pas recevoir</source>
        <translation>character %1 that the VRO cannot take</translation>
    </message>
    <message>
        <source>%1 caractères, au plus %2</source>
        <translation>%1 characters, at most %2</translation>
    </message>
</context>
<context>
    <name>ParamSession</name>
    <message>
        <source>Recherche VRO...</source>
        <translation>Searching for VRO...</translation>
    </message>
    <message>
        <source>Connexion en cours...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Erreur de communication avec VRO</source>
        <translation>Communication error with VRO</translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation>VRO not found</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>fichier introuvable</source>
        <translation>file not found</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>fichier de plus de %1 Ko, trop grand pour un fichier de paramètres</source>
        <translation>file larger than %1 KB, too large for a parameter file</translation>
    </message>
</context>
<context>
    <name>ProgramInfo</name>
    <message>
        <source>Logiciel libre sous licence GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)</source>
        <translation>Free software under the GNU GPL version 3 or later (GPL-3.0-or-later)</translation>
    </message>
    <message>
        <source>Vous pouvez le redistribuer et le modifier selon ses termes.
Il est fourni SANS AUCUNE GARANTIE, dans les limites permises par la loi.</source>
        <translation>You may redistribute and change it under its terms.
There is NO WARRANTY, to the extent permitted by law.</translation>
    </message>
</context>
<context>
    <name>ProtocolTexts</name>
    <message>
        <source>Aucun (série entière)</source>
        <translation>None (whole series)</translation>
    </message>
    <message>
        <source>Court terme, 48 h (mah)</source>
        <translation>Short term, 48 h (mah)</translation>
    </message>
    <message>
        <source>Saison de chauffe, 2 mois (fr)</source>
        <translation>Heating season, 2 months (fr)</translation>
    </message>
    <message>
        <source>Long terme, 91 jours (hc)</source>
        <translation>Long term, 91 days (hc)</translation>
    </message>
    <message>
        <source>4 premières heures (mise en équilibre)</source>
        <translation>first 4 hours (equilibrium)</translation>
    </message>
    <message>
        <source>hors de la saison de chauffe (15 septembre – 30 avril)</source>
        <translation>outside the heating season (15 September – 30 April)</translation>
    </message>
    <message>
        <source>période exclue : %1</source>
        <translation>excluded period: %1</translation>
    </message>
    <message>
        <source>aucune mesure retenue</source>
        <translation>no measurement kept</translation>
    </message>
    <message>
        <source>des heures sont retirées à l&apos;intérieur de la mesure (%1 au %2, %3) : les données ne sont plus continues</source>
        <translation>hours are removed inside the measurement (%1 to %2, %3): the data are no longer contiguous</translation>
    </message>
    <message>
        <source>mesure du %1 sur %2 min : le protocole demande des mesures horaires</source>
        <translation>measurement of %1 over %2 min: the protocol asks for hourly measurements</translation>
    </message>
    <message>
        <source>interruption de %1 h sans mesure avant le %2 : les données ne sont plus continues</source>
        <translation>gap of %1 h without measurements before %2: the data are no longer contiguous</translation>
    </message>
    <message>
        <source>%1 h de mesures après les 4 premières heures : il en faut au moins 48</source>
        <translation>%1 h of measurements after the first 4 hours: at least 48 are needed</translation>
    </message>
    <message>
        <source>%1 jours de mesures dans la saison de chauffe : il en faut au moins 2 mois (%2 jours)</source>
        <translation>%1 days of measurements in the heating season: at least 2 months (%2 days) are needed</translation>
    </message>
    <message>
        <source>%1 jours de mesures : il en faut au moins 91</source>
        <translation>%1 days of measurements: at least 91 are needed</translation>
    </message>
    <message>
        <source>pas de décision : l&apos;incertitude de la moyenne n&apos;est pas connue (coefficient d&apos;étalonnage et bruit de fond manquants)</source>
        <translation>no decision: the uncertainty of the mean is not known (calibration coefficient and background missing)</translation>
    </message>
    <message>
        <source>sous le niveau de référence : la moyenne plus son incertitude élargie reste en dessous</source>
        <translation>below the reference level: the mean plus its expanded uncertainty stays below it</translation>
    </message>
    <message>
        <source>au-dessus du niveau de référence : la moyenne moins son incertitude élargie le dépasse encore</source>
        <translation>above the reference level: the mean minus its expanded uncertainty still exceeds it</translation>
    </message>
    <message>
        <source>le dépassement du niveau de référence ne peut pas être exclu : prolonger la mesure</source>
        <translation>exceeding the reference level cannot be excluded: extend the measurement</translation>
    </message>
    <message>
        <source>niveau de référence européen et français</source>
        <translation>EU and French reference level</translation>
    </message>
    <message>
        <source>directive de Santé Canada</source>
        <translation>Health Canada guideline</translation>
    </message>
    <message>
        <source>niveau d&apos;action de l&apos;EPA américaine (4 pCi/L)</source>
        <translation>US EPA action level (4 pCi/L)</translation>
    </message>
    <message>
        <source>réglage</source>
        <translation>setting</translation>
    </message>
</context>
<context>
    <name>ReadOut</name>
    <message>
        <source>reste environ %1 s</source>
        <translation>about %1 s left</translation>
    </message>
    <message>
        <source>reste environ %1 min %2 s</source>
        <translation>about %1 min %2 s left</translation>
    </message>
    <message>
        <source>reste environ %1 h %2 min</source>
        <translation>about %1 h %2 min left</translation>
    </message>
    <message>
        <source>Le VRO n&apos;envoie pas de réponse complète : des données arrivent sans fin de ligne.</source>
        <translation>The VRO sends no complete answer: data keeps arriving without an end of line.</translation>
    </message>
    <message>
        <source>Le VRO annonce %1 mesures en mémoire, plus qu&apos;il ne peut en contenir (%2 au plus) : la lecture n&apos;est pas faite.</source>
        <translation>The VRO announces %1 measurements in memory, more than it can hold (at most %2): nothing is read.</translation>
    </message>
    <message>
        <source>%1 mesures reçues sur %2.</source>
        <translation>%1 of %2 measurements received.</translation>
    </message>
    <message>
        <source>Lecture arrêtée à votre demande : %1 mesures reçues sur %2.</source>
        <translation>Reading stopped at your request: %1 of %2 measurements received.</translation>
    </message>
    <message>
        <source>Les mesures lues n&apos;ont pas pu être enregistrées :</source>
        <translation>The measurements read could not be saved:</translation>
    </message>
    <message>
        <source>Choisissez un autre nom ou un autre dossier.</source>
        <translation>Choose another name or another folder.</translation>
    </message>
    <message>
        <source>Les mesures lues n&apos;ont pas été enregistrées à l&apos;endroit choisi.</source>
        <translation>The measurements read were not saved where you chose.</translation>
    </message>
    <message>
        <source>Elles sont gardées dans le fichier %1
et telles que reçues dans le fichier %2.</source>
        <translation>They are kept in the file %1
and as received in the file %2.</translation>
    </message>
    <message>
        <source>Fichier csv (séparateur = point-virgule) (*.csv)</source>
        <translation>csv file (separator = semicolon) (*.csv)</translation>
    </message>
    <message>
        <source>Fichier texte (séparateur = tabulation) (*.txt)</source>
        <translation>Text file (separator = tab) (*.txt)</translation>
    </message>
    <message>
        <source>Choisissez un nom de fichier et un emplacement pour sauver les mesures.</source>
        <translation>Choose a file name and a location to save the measurements.</translation>
    </message>
    <message>
        <source>Connexion en cours...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Il n&apos;y a pas de mesures en mémoire.</source>
        <translation>There are no measurements in memory.</translation>
    </message>
    <message>
        <source>La liaison avec le VRO a été interrompue pendant la lecture : %1 mesures reçues sur %2.</source>
        <translation>The link with the VRO was interrupted during the read-out: %1 of %2 measurements received.</translation>
    </message>
    <message>
        <source>Le VRO n&apos;a envoyé que %1 mesures sur %2.</source>
        <translation>The VRO sent only %1 of %2 measurements.</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà.
Voulez-vous le remplacer ?</source>
        <translation>The file %1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Lecture des mesures...</source>
        <translation>Reading the measurements...</translation>
    </message>
    <message>
        <source>Les mesures lues sont gardées sans conversion dans le fichier %1.</source>
        <translation>The measurements read are kept unconverted in the file %1.</translation>
    </message>
    <message>
        <source>Recherche VRO...</source>
        <translation>Searching for VRO...</translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation>VRO not found</translation>
    </message>
    <message>
        <source>La liaison avec le VRO a été perdue : il n&apos;a pas répondu à la demande du nombre de mesures en mémoire.
Vérifiez qu&apos;il est branché, puis recommencez.</source>
        <translation>The link with the VRO was lost: it did not answer the request for the number of measurements in memory.
Check that it is plugged in, then try again.</translation>
    </message>
    <message>
        <source>Le VRO envoie sans fin des données qui ne sont pas des mesures : la lecture est arrêtée après %3 s, %1 mesures reçues sur %2.</source>
        <translation>The VRO keeps sending data that are not measurements: reading stopped after %3 s, %1 of %2 measurements received.</translation>
    </message>
    <message>
        <source>La dernière mesure est arrivée incomplète : elle n&apos;est pas dans le tableau.</source>
        <translation>The last measurement arrived incomplete: it is not in the table.</translation>
    </message>
    <message>
        <source>Le fichier %1 contient les %2 mesures reçues.</source>
        <translation>The file %1 holds the %2 measurements received.</translation>
    </message>
    <message>
        <source>Aucune mesure n&apos;est enregistrée.</source>
        <translation>No measurement has been saved.</translation>
    </message>
    <message>
        <source>Tout ce que le VRO a envoyé est gardé tel quel dans le fichier %1.</source>
        <translation>Everything the VRO sent is kept as it came in the file %1.</translation>
    </message>
    <message>
        <source>Le VRO a envoyé, en plus de ses mesures, %1 lignes qui ne sont pas des mesures : elles ne sont pas dans le fichier %2.
Tout ce que le VRO a envoyé est gardé tel quel dans le fichier %3.</source>
        <translation>Besides its measurements, the VRO sent %1 lines that are not measurements: they are not in the file %2.
Everything the VRO sent is kept as it came in the file %3.</translation>
    </message>
    <message>
        <source>Les mesures sont enregistrées, mais leur fiche de mesure %1 n&apos;a pas été écrite :
%2</source>
        <translation>The measurements are saved, but their measurement record %1 was not written:
%2</translation>
    </message>
</context>
<context>
    <name>ReadOutMark</name>
    <message>
        <source>DONNÉES SIMULÉES (démonstration)</source>
        <translation>SIMULATED DATA (demonstration)</translation>
    </message>
</context>
<context>
    <name>Regional</name>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une date et heure correcte</source>
        <translation>&apos;%1&apos; is not a valid date and time</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur en virgule flottante correcte</source>
        <translation>&apos;%1&apos; is not a valid floating point value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; n&apos;est pas une valeur entière correcte</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>Statistics</name>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>IAQ</source>
        <translation>IAQ</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Battery</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>A propos...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>D&apos;où vient le nom du moniteur ?</source>
        <translation>Where does the monitor&apos;s name come from?</translation>
    </message>
    <message>
        <source>Que représente le logo ?</source>
        <translation>What does the logo stand for?</translation>
    </message>
    <message>
        <source>La terre</source>
        <translation>Earth</translation>
    </message>
    <message>
        <source>L&apos;eau</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>L&apos;air</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>Le feu</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>(Source : Wikipedia 06/2022)</source>
        <translation>(Source: Wikipedia 06/2022)</translation>
    </message>
    <message>
        <source>Ah bon d&apos;accord !</source>
        <translation>Oh, all right!</translation>
    </message>
    <message>
        <source>Je le savais déjà !</source>
        <translation>I knew it already!</translation>
    </message>
    <message>
        <source>VRO est un nom court, facile à lire sur l&apos;appareil
comme sur ses fichiers de mesures.
Le radon qu&apos;il mesure doit le sien au radium,
dont il naît.</source>
        <translation>VRO is a short name, easy to read on the device
as well as in its measurement files.
The radon it measures owes its own name to radium,
from which it is born.</translation>
    </message>
    <message>
        <source>Les quatre éléments des Anciens, avec leurs symboles :
le radon sort de la terre, se dissout dans l&apos;eau
et se répand dans l&apos;air ; sa radioactivité est un feu
qui ne s&apos;éteint qu&apos;au fil des jours.</source>
        <translation>The four elements of the Ancients, with their symbols:
radon comes out of the earth, dissolves in water
and spreads through the air; its radioactivity is a fire
that dies down only over the days.</translation>
    </message>
    <message>
        <source>Langue :</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
</context>
<context>
    <name>TFormGraphes</name>
    <message>
        <source>Radon</source>
        <translation>Radon</translation>
    </message>
    <message>
        <source> (Bq/m³)</source>
        <translation> (Bq/m³)</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source> (°C)</source>
        <translation> (°C)</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source> (%)</source>
        <translation> (%)</translation>
    </message>
    <message>
        <source>Moyenne </source>
        <translation>Average </translation>
    </message>
</context>
<context>
    <name>TFormGraphesV2</name>
    <message>
        <source>Radon</source>
        <translation>Radon</translation>
    </message>
    <message>
        <source> (Bq/m³)</source>
        <translation> (Bq/m³)</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source> (°C)</source>
        <translation> (°C)</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source> (%)</source>
        <translation> (%)</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source> (mbar)</source>
        <translation> (mbar)</translation>
    </message>
    <message>
        <source>IAQ</source>
        <translation>IAQ</translation>
    </message>
    <message>
        <source> (0-500)</source>
        <translation> (0-500)</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source> (V)</source>
        <translation> (V)</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Moyenne</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Moyenne </source>
        <translation>Average </translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Une opération avec le VRO est en cours.</source>
        <translation>An operation with the VRO is in progress.</translation>
    </message>
    <message>
        <source>L&apos;arrêter et fermer le programme ? Les mesures déjà reçues seront enregistrées.</source>
        <translation>Stop it and close the program? The measurements already received will be saved.</translation>
    </message>
    <message>
        <source>VRO 2</source>
        <translation>VRO 2</translation>
    </message>
    <message>
        <source>Moniteur simulé : ses mesures sont inventées</source>
        <translation>Simulated monitor: its measurements are made up</translation>
    </message>
    <message>
        <source>%1 (moniteur simulé)</source>
        <translation>%1 (simulated monitor)</translation>
    </message>
    <message>
        <source>Moniteur Radon VRO</source>
        <translation>VRO Radon Monitor</translation>
    </message>
    <message>
        <source>&amp;Lire</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Afficher des graphes</source>
        <translation>Show charts</translation>
    </message>
    <message>
        <source>Enregistrer les mesures dans un fichier</source>
        <translation>Save the measurements to a file</translation>
    </message>
    <message>
        <source>Relancer une nouvelle série de mesures</source>
        <translation>Start a new series of measurements</translation>
    </message>
    <message>
        <source>Remettre les moyennes à zéro</source>
        <translation>Reset the averages to zero</translation>
    </message>
    <message>
        <source>Mettre à l&apos;heure VRO </source>
        <translation>Set the VRO clock </translation>
    </message>
    <message>
        <source>&amp;Visualiser</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Ouvrir un fichier de mesures</source>
        <translation>Open a measurement file</translation>
    </message>
    <message>
        <source>sous forme de graphiques</source>
        <translation>as charts</translation>
    </message>
    <message>
        <source>&amp;Configurer</source>
        <translation>&amp;Configure</translation>
    </message>
    <message>
        <source>Régler les paramètres</source>
        <translation>Adjust the operating</translation>
    </message>
    <message>
        <source>de fonctionnement </source>
        <translation>parameters </translation>
    </message>
    <message>
        <source>Le saviez-vous ?</source>
        <translation>Did you know?</translation>
    </message>
    <message>
        <source>Statut</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Connexion en cours...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Recherche VRO...</source>
        <translation>Searching for VRO...</translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation>VRO not found</translation>
    </message>
    <message>
        <source>VRO introuvable. Quel type d&apos;appareil ?</source>
        <translation>VRO not found. Which type of device?</translation>
    </message>
    <message>
        <source>Lire les mesures enregistrées</source>
        <translation>Read the stored measurements</translation>
    </message>
    <message>
        <source>R&amp;elancer</source>
        <translation>Re&amp;start</translation>
    </message>
    <message>
        <source>Le saviez-vous ? et choix de la langue (F1)</source>
        <translation>Did you know? and choice of language (F1)</translation>
    </message>
    <message>
        <source>VRO 2 – moniteur simulé (1re génération)</source>
        <translation>VRO 2 – simulated monitor (1st generation)</translation>
    </message>
    <message>
        <source>VRO 2 – moniteur simulé (2e génération)</source>
        <translation>VRO 2 – simulated monitor (2nd generation)</translation>
    </message>
    <message>
        <source>&amp;Archiver...</source>
        <translation>&amp;Archive...</translation>
    </message>
    <message>
        <source>Ajouter des fichiers de mesures à l&apos;archive</source>
        <translation>Add measurement files to the archive</translation>
    </message>
    <message>
        <source>&amp;Historique...</source>
        <translation>&amp;History...</translation>
    </message>
    <message>
        <source>Voir tout l&apos;historique d&apos;un moniteur archivé</source>
        <translation>See the whole history of an archived monitor</translation>
    </message>
</context>
<context>
    <name>TFormParam</name>
    <message>
        <source>Paramètres VRO</source>
        <translation>VRO parameters</translation>
    </message>
    <message>
        <source>Lire</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Ecrire</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Cliquer d&apos;abord sur &quot;Lire&quot; pour pouvoir modifier les paramètres</source>
        <translation>Click &quot;Read&quot; first to be able to change the parameters</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source> Configuration utilisateur </source>
        <translation> User configuration </translation>
    </message>
    <message>
        <source>Période de mesure (mn)</source>
        <translation>Measurement period (mn)</translation>
    </message>
    <message>
        <source>Seuil Sortie %1 (Bq/m3)</source>
        <translation>Output %1 threshold (Bq/m3)</translation>
    </message>
    <message>
        <source>Seuil de température (°C)</source>
        <translation>Temperature threshold (°C)</translation>
    </message>
    <message>
        <source>Seuil d&apos;humidité (%)</source>
        <translation>Humidity threshold (%)</translation>
    </message>
    <message>
        <source>Envoi Trame Mesure</source>
        <translation>Send measurement frame</translation>
    </message>
    <message>
        <source>Mode aveugle</source>
        <translation>Blind mode</translation>
    </message>
    <message>
        <source>Masquer valeurs faibles</source>
        <translation>Hide low values</translation>
    </message>
    <message>
        <source> Réglages usine </source>
        <translation> Factory settings </translation>
    </message>
    <message>
        <source>N° appareil</source>
        <translation>Device no.</translation>
    </message>
    <message>
        <source>Coefficient radon</source>
        <translation>Radon coefficient</translation>
    </message>
    <message>
        <source>Bruit de fond radon (c/h)</source>
        <translation>Radon background (c/h)</translation>
    </message>
    <message>
        <source>Mise en service</source>
        <translation>Commissioning</translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation>Last maintenance</translation>
    </message>
    <message>
        <source>Seuil Smiley 1 (Bq/m3)</source>
        <translation>Smiley threshold 1 (Bq/m3)</translation>
    </message>
    <message>
        <source>Seuil Smiley 2 (Bq/m3)</source>
        <translation>Smiley threshold 2 (Bq/m3)</translation>
    </message>
    <message>
        <source>Seuil pile basse (num)</source>
        <translation>Low battery threshold (num)</translation>
    </message>
    <message>
        <source>Modem IOT</source>
        <translation>IoT modem</translation>
    </message>
    <message>
        <source>Test Sigfox</source>
        <translation>Sigfox test</translation>
    </message>
    <message>
        <source>Statut</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Attention, pour modifier la période de mesure</source>
        <translation>Warning: to change the measurement period</translation>
    </message>
    <message>
        <source>Ecrire les paramètres dans l&apos;instrument?</source>
        <translation>Write the parameters to the instrument?</translation>
    </message>
    <message>
        <source>Ecriture des paramètres...</source>
        <translation>Writing the parameters...</translation>
    </message>
    <message>
        <source>Effacement des mesures...</source>
        <translation>Erasing the measurements...</translation>
    </message>
    <message>
        <source>Envoi d&apos;un message de test Sigfox terminé</source>
        <translation>Sigfox test message sent</translation>
    </message>
    <message>
        <source>Eriture des paramètres terminée</source>
        <translation>Parameters written</translation>
    </message>
    <message>
        <source>Etes-vous sûr de vouloir continuer ?</source>
        <translation>Are you sure you want to continue?</translation>
    </message>
    <message>
        <source>Lecture des paramètres terminée</source>
        <translation>Parameters read</translation>
    </message>
    <message>
        <source>Lecture des paramètres...</source>
        <translation>Reading the parameters...</translation>
    </message>
    <message>
        <source>Redémarrage...</source>
        <translation>Restarting...</translation>
    </message>
    <message>
        <source>toutes les mesures en mémoire seront effacées.</source>
        <translation>all the measurements in memory will be erased.</translation>
    </message>
    <message>
        <source>Paramètres non écrits : l&apos;effacement n&apos;est pas autorisé.</source>
        <translation>Parameters not written: the erase is not allowed.</translation>
    </message>
</context>
<context>
    <name>TFormParamV2</name>
    <message>
        <source>Paramètres VRO 2</source>
        <translation>VRO 2 parameters</translation>
    </message>
    <message>
        <source>Lire</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Lire les paramètres à partir de l&apos;appareil</source>
        <translation>Read the parameters from the device</translation>
    </message>
    <message>
        <source>Ecrire</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Ecrire les paramètres dans l&apos;appareil</source>
        <translation>Write the parameters to the device</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Charger les paramètres à partir d&apos;un fichier</source>
        <translation>Load the parameters from a file</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Sauvegarder les paramètres dans un fichier</source>
        <translation>Save the parameters to a file</translation>
    </message>
    <message>
        <source>Configuration utilisateur</source>
        <translation>User configuration</translation>
    </message>
    <message>
        <source>Réglages usine</source>
        <translation>Factory settings</translation>
    </message>
    <message>
        <source>Internet des Objets</source>
        <translation>Internet of Things</translation>
    </message>
    <message>
        <source>Statut</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Langue d&apos;affichage</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>Période de mesure (mn)</source>
        <translation>Measurement period (mn)</translation>
    </message>
    <message>
        <source>Mode aveugle</source>
        <translation>Blind mode</translation>
    </message>
    <message>
        <source>Ne pas afficher les valeurs mesurées</source>
        <translation>Do not show the measured values</translation>
    </message>
    <message>
        <source>Masquer valeurs faibles</source>
        <translation>Hide low values</translation>
    </message>
    <message>
        <source>Ne pas afficher les valeurs inférieures au seuil </source>
        <translation>Do not show values below the threshold </translation>
    </message>
    <message>
        <source>Option Report Série</source>
        <translation>Serial report option</translation>
    </message>
    <message>
        <source>Envoi Trame Mesure</source>
        <translation>Send measurement frame</translation>
    </message>
    <message>
        <source>Option Relais</source>
        <translation>Relay option</translation>
    </message>
    <message>
        <source>Seuil Sortie %1 (Bq/m3)</source>
        <translation>Output %1 threshold (Bq/m3)</translation>
    </message>
    <message>
        <source>Commentaires divers</source>
        <translation>Miscellaneous comments</translation>
    </message>
    <message>
        <source>Option Chauffage</source>
        <translation>Heating option</translation>
    </message>
    <message>
        <source>Seuil de température (°C)</source>
        <translation>Temperature threshold (°C)</translation>
    </message>
    <message>
        <source>Seuil d&apos;humidité (%)</source>
        <translation>Humidity threshold (%)</translation>
    </message>
    <message>
        <source>Option 0-10V</source>
        <translation>0-10V option</translation>
    </message>
    <message>
        <source>Valeur maximum (Bq/m3)</source>
        <translation>Maximum value (Bq/m3)</translation>
    </message>
    <message>
        <source>Type d&apos;appareil</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>N° appareil</source>
        <translation>Device no.</translation>
    </message>
    <message>
        <source>Coefficient Radon</source>
        <translation>Radon coefficient</translation>
    </message>
    <message>
        <source>Bruit de fond Radon (c/h)</source>
        <translation>Radon background (c/h)</translation>
    </message>
    <message>
        <source>Seuil Smiley (Bq/m3)</source>
        <translation>Smiley threshold (Bq/m3)</translation>
    </message>
    <message>
        <source>Mise en service</source>
        <translation>Commissioning</translation>
    </message>
    <message>
        <source>Dernière maintenance</source>
        <translation>Last maintenance</translation>
    </message>
    <message>
        <source>Seuil pile basse (V)</source>
        <translation>Low battery threshold (V)</translation>
    </message>
    <message>
        <source>Unité de la mesure gamma</source>
        <translation>Gamma measurement unit</translation>
    </message>
    <message>
        <source>Coefficient gamma</source>
        <translation>Gamma coefficient</translation>
    </message>
    <message>
        <source>Offset gamma</source>
        <translation>Gamma offset</translation>
    </message>
    <message>
        <source>Détecteur Gamma</source>
        <translation>Gamma detector</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>Sigfox</source>
        <translation>Sigfox</translation>
    </message>
    <message>
        <source>LoRa</source>
        <translation>LoRa</translation>
    </message>
    <message>
        <source>Sortie 0-10V</source>
        <translation>0-10V output</translation>
    </message>
    <message>
        <source>Sorties relais</source>
        <translation>Relay outputs</translation>
    </message>
    <message>
        <source>Chauffage</source>
        <translation>Heating</translation>
    </message>
    <message>
        <source>Mémoire</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Copier dans le presse-papiers</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>    Désactivé</source>
        <translation>    Disabled</translation>
    </message>
    <message>
        <source>Option Sigfox</source>
        <translation>Sigfox option</translation>
    </message>
    <message>
        <source>Sigfox ID</source>
        <translation>Sigfox ID</translation>
    </message>
    <message>
        <source>PAC</source>
        <translation>PAC</translation>
    </message>
    <message>
        <source>Envoyer un message de test</source>
        <translation>Send a test message</translation>
    </message>
    <message>
        <source>Option LoRa</source>
        <translation>LoRa option</translation>
    </message>
    <message>
        <source>AppEUI</source>
        <translation>AppEUI</translation>
    </message>
    <message>
        <source>DevEUI</source>
        <translation>DevEUI</translation>
    </message>
    <message>
        <source>AppKey</source>
        <translation>AppKey</translation>
    </message>
    <message>
        <source>Rejoindre le réseau</source>
        <translation>Join the network</translation>
    </message>
    <message>
        <source>Francais</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Anglais</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ecrire les paramètres dans l&apos;instrument?</source>
        <translation>Write the parameters to the instrument?</translation>
    </message>
    <message>
        <source>Ecriture des paramètres...</source>
        <translation>Writing the parameters...</translation>
    </message>
    <message>
        <source>Envoi d&apos;un message de connexion LoRa</source>
        <translation>Sending a LoRa join message</translation>
    </message>
    <message>
        <source>Envoi d&apos;un message de test LoRa terminé</source>
        <translation>LoRa test message sent</translation>
    </message>
    <message>
        <source>Envoi d&apos;un message de test Sigfox terminé</source>
        <translation>Sigfox test message sent</translation>
    </message>
    <message>
        <source>Eriture des paramètres terminée</source>
        <translation>Parameters written</translation>
    </message>
    <message>
        <source>Erreur de communication avec VRO</source>
        <translation>Communication error with VRO</translation>
    </message>
    <message>
        <source>Lecture des paramètres terminée</source>
        <translation>Parameters read</translation>
    </message>
    <message>
        <source>Lecture des paramètres...</source>
        <translation>Reading the parameters...</translation>
    </message>
</context>
<context>
    <name>THistoryWindow</name>
    <message>
        <source>Historique d&apos;un moniteur</source>
        <translation>History of a monitor</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>&amp;Moniteur :</source>
        <translation>&amp;Monitor:</translation>
    </message>
    <message>
        <source>&amp;Du :</source>
        <translation>&amp;From:</translation>
    </message>
    <message>
        <source>&amp;Au :</source>
        <translation>&amp;To:</translation>
    </message>
    <message>
        <source>&amp;Afficher</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>%1 mesures, du %2 au %3.</source>
        <translation>%1 measurements, from %2 to %3.</translation>
    </message>
    <message>
        <source>%1 mesures en conflit gardées à part.</source>
        <translation>%1 measurements in conflict kept apart.</translation>
    </message>
</context>
<context>
    <name>TraiterMesures</name>
    <message>
        <source> (c/mn)</source>
        <translation> (c/mn)</translation>
    </message>
    <message>
        <source> (µSv/h)</source>
        <translation> (µSv/h)</translation>
    </message>
    <message>
        <source>%1
Enregistrement n° %2 : %3</source>
        <translation>%1
Record no. %2: %3</translation>
    </message>
    <message>
        <source> (%)</source>
        <translation> (%)</translation>
    </message>
    <message>
        <source> (0-500)</source>
        <translation> (0-500)</translation>
    </message>
    <message>
        <source> (Bq/m³)</source>
        <translation> (Bq/m³)</translation>
    </message>
    <message>
        <source> (V)</source>
        <translation> (V)</translation>
    </message>
    <message>
        <source> (mbar)</source>
        <translation> (mbar)</translation>
    </message>
    <message>
        <source> (°C)</source>
        <translation> (°C)</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Heure/Date (VRO2)</source>
        <translation>Time/Date (VRO2)</translation>
    </message>
    <message>
        <source>Heure/Date VRO</source>
        <translation>Time/Date VRO</translation>
    </message>
    <message>
        <source>Humidité</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>IAQ</source>
        <translation>IAQ</translation>
    </message>
    <message>
        <source>Numéro de mesure</source>
        <translation>Measurement number</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Période(mn)</source>
        <translation>Period(mn)</translation>
    </message>
    <message>
        <source>Radon</source>
        <translation>Radon</translation>
    </message>
    <message>
        <source>Statut</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
</context>
<context>
    <name>VroCli</name>
    <message numerus="yes">
        <source>Le fichier ne compte que %n série(s).</source>
        <translation>
            <numerusform>The file has only %n series.</numerusform>
            <numerusform>The file has only %n series.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 est un dossier : indiquer un nom de fichier.</source>
        <translation>%1 is a folder: give a file name.</translation>
    </message>
    <message>
        <source>--acquisition attend le numéro d&apos;une série (1, 2, ...).</source>
        <translation>--acquisition expects the number of a series (1, 2, ...).</translation>
    </message>
    <message>
        <source>--simulate attend 1, 2 ou auto.</source>
        <translation>--simulate expects 1, 2 or auto.</translation>
    </message>
    <message>
        <source>--size attend une taille LARGEURxHAUTEUR en pixels, par exemple 1200x800.</source>
        <translation>--size expects a size WIDTHxHEIGHT in pixels, for example 1200x800.</translation>
    </message>
    <message>
        <source>-&gt; non (ajouter --yes pour accepter)</source>
        <translation>-&gt; no (add --yes to accept)</translation>
    </message>
    <message>
        <source>-&gt; oui (--yes)</source>
        <translation>-&gt; yes (--yes)</translation>
    </message>
    <message>
        <source>Aide : vro-cli --help</source>
        <translation>Help: vro-cli --help</translation>
    </message>
    <message>
        <source>Argument en trop : %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Choisir --png ou --pdf, pas les deux.</source>
        <translation>Choose --png or --pdf, not both.</translation>
    </message>
    <message>
        <source>Commande inconnue : %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Commande manquante.</source>
        <translation>Missing command.</translation>
    </message>
    <message>
        <source>Ecrire les paramètres dans l&apos;instrument : ajouter --yes pour confirmer.</source>
        <translation>Writing the parameters to the instrument: add --yes to confirm.</translation>
    </message>
    <message>
        <source>Ecrire un fichier de paramètres demande le niveau d&apos;accès 2 (fichier &quot;ftwr&quot; du dossier courant).</source>
        <translation>Writing a parameter file needs access level 2 (file &quot;ftwr&quot; in the current folder).</translation>
    </message>
    <message>
        <source>Enregistrer un fichier de paramètres demande le niveau d&apos;accès 2.</source>
        <translation>Saving a parameter file needs access level 2.</translation>
    </message>
    <message>
        <source>Fichier introuvable : %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier %1</source>
        <translation>Cannot save the file %1</translation>
    </message>
    <message>
        <source>L&apos;option %1 attend une valeur.</source>
        <translation>The option %1 expects a value.</translation>
    </message>
    <message>
        <source>L&apos;option %1 ne prend pas de valeur.</source>
        <translation>The option %1 takes no value.</translation>
    </message>
    <message>
        <source>L&apos;option %1 ne s&apos;applique pas à cette commande.</source>
        <translation>The option %1 does not apply to this command.</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà ; ajouter --yes pour le remplacer.</source>
        <translation>The file %1 already exists; add --yes to replace it.</translation>
    </message>
    <message>
        <source>Les paramètres ne sont accessibles qu&apos;avec le fichier d&apos;accès &quot;ftwr&quot; dans le dossier courant.</source>
        <translation>The parameters are accessible only with the access file &quot;ftwr&quot; in the current folder.</translation>
    </message>
    <message>
        <source>Nom de fichier manquant.</source>
        <translation>Missing file name.</translation>
    </message>
    <message>
        <source>Option inconnue : %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Moniteur simulé (démonstration) : ses mesures sont inventées.</source>
        <translation>Demonstration with a simulated monitor: its measurements are made up.</translation>
    </message>
    <message>
        <source>Recherche VRO...</source>
        <translation>Searching for VRO...</translation>
    </message>
    <message>
        <source>Relancer règle l&apos;horloge et efface la mémoire du VRO : ajouter --yes pour confirmer.</source>
        <translation>Restart sets the clock and erases the memory of the VRO: add --yes to confirm.</translation>
    </message>
    <message>
        <source>VRO introuvable</source>
        <translation>VRO not found</translation>
    </message>
    <message>
        <source>params attend read ou write.</source>
        <translation>params expects read or write.</translation>
    </message>
    <message>
        <source>Dossier introuvable : %1</source>
        <translation>Folder not found: %1</translation>
    </message>
    <message>
        <source>--unit attend bq ou pci.</source>
        <translation>--unit expects bq or pci.</translation>
    </message>
    <message>
        <source>--reference attend un niveau de référence positif, par exemple 300.</source>
        <translation>--reference expects a positive reference level, for example 300.</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1 : %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier de paramètres : section [%2] absente. Rien n&apos;a été écrit.</source>
        <translation>%1 is not a parameter file: section [%2] missing. Nothing was written.</translation>
    </message>
    <message>
        <source>%1 ne convient pas au moniteur (génération %2), rien n&apos;a été écrit :</source>
        <translation>%1 does not suit the monitor (generation %2), nothing was written:</translation>
    </message>
    <message>
        <source>Ajouter --erase pour accepter l&apos;effacement.</source>
        <translation>Add --erase to accept the erase.</translation>
    </message>
    <message>
        <source>l&apos;image n&apos;a pas pu être produite</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>[O/n]</source>
        <translation>[Y/n]</translation>
    </message>
    <message>
        <source>[o/N]</source>
        <translation>[y/N]</translation>
    </message>
    <message>
        <source>o|oui</source>
        <translation>y|yes</translation>
    </message>
    <message>
        <source>--protocol attend none, mah, fr ou hc.</source>
        <translation>--protocol expects none, mah, fr or hc.</translation>
    </message>
    <message>
        <source>--coefficient attend un coefficient positif, par exemple 2,5.</source>
        <translation>--coefficient expects a positive coefficient, for example 2.5.</translation>
    </message>
    <message>
        <source>--background attend un bruit de fond positif ou nul, par exemple 0.</source>
        <translation>--background expects a background of zero or more, for example 0.</translation>
    </message>
    <message>
        <source>--calibration-uncertainty attend un pourcentage de 0 à 100, par exemple 5.</source>
        <translation>--calibration-uncertainty expects a percentage from 0 to 100, for example 5.</translation>
    </message>
    <message>
        <source>  vro-cli record FICHIER [--set CLE=VALEUR]... [--note &quot;DATE TEXTE&quot;]...
                 [--exclude DEBUT/FIN:RAISON]... [--withdraw N:RAISON]...
                 [--by NOM] [--calibration-date AAAA-MM-JJ]
                 [--calibration-uncertainty PCT] [--json]
      Fiche de mesure gardée à côté de FICHIER (FICHIER.record.json) : sans
      changement, l&apos;affiche (--json : le JSON du fichier) ; sinon y ajoute les
      valeurs, notes et périodes exclues, rien n&apos;étant effacé (--withdraw N
      retire la période exclue n° N, avec sa raison). Clés : client, site,
      location, operator, certification, company, purpose (initial, follow-up,
      post-mitigation), conditions, heating, mitigation, mitigation_running
      (yes, no), comments. Dates : 2026-11-02T14:00 ou comme le programme les
      écrit. --by : l&apos;auteur des changements (par défaut l&apos;utilisateur).
      --calibration-date et --calibration-uncertainty (relative, k = 1, en %)
      règlent l&apos;étalonnage du moniteur de la fiche.
</source>
        <translation>  vro-cli record FILE [--set KEY=VALUE]... [--note &quot;DATE TEXT&quot;]...
                 [--exclude FROM/TO:REASON]... [--withdraw N:REASON]...
                 [--by NAME] [--calibration-date YYYY-MM-DD]
                 [--calibration-uncertainty PCT] [--json]
      The measurement record kept beside FILE (FILE.record.json): without
      changes, prints it (--json: the file&apos;s JSON); otherwise adds the values,
      notes and excluded periods to it, nothing being erased (--withdraw N
      withdraws the excluded period number N, with its reason). Keys: client,
      site, location, operator, certification, company, purpose (initial,
      follow-up, post-mitigation), conditions, heating, mitigation,
      mitigation_running (yes, no), comments. Dates: 2026-11-02T14:00 or as the
      program writes them. --by: who makes the changes (by default the user).
      --calibration-date and --calibration-uncertainty (relative, k = 1, in %)
      set the calibration of the record&apos;s monitor.
</translation>
    </message>
    <message>
        <source>Rien n&apos;a été écrit.</source>
        <translation>Nothing was written.</translation>
    </message>
    <message>
        <source>La fiche de mesure %1 ne se lit pas : %2</source>
        <translation>The measurement record %1 does not read: %2</translation>
    </message>
    <message>
        <source>--set %1 : clé inconnue ; les clés sont %2.</source>
        <translation>--set %1: unknown key; the keys are %2.</translation>
    </message>
    <message>
        <source>--set %1 : %2 prend l&apos;une des valeurs %3.</source>
        <translation>--set %1: %2 takes one of the values %3.</translation>
    </message>
    <message>
        <source>une date comme 2026-11-02T14:00 ou %1</source>
        <translation>a date such as 2026-11-02T14:00 or %1</translation>
    </message>
    <message>
        <source>--note &quot;%1&quot; : attendu %2, puis le texte de la note.</source>
        <translation>--note &quot;%1&quot;: expected %2, then the text of the note.</translation>
    </message>
    <message>
        <source>--exclude %1 : attendu DEBUT/FIN:RAISON, chaque date étant %2.</source>
        <translation>--exclude %1: expected FROM/TO:REASON, each date being %2.</translation>
    </message>
    <message>
        <source>--exclude %1 : le début doit précéder la fin.</source>
        <translation>--exclude %1: the start must come before the end.</translation>
    </message>
    <message>
        <source>--withdraw %1 : attendu N:RAISON, N étant le numéro de la période exclue.</source>
        <translation>--withdraw %1: expected N:REASON, N being the number of the excluded period.</translation>
    </message>
    <message>
        <source>--withdraw %1 : la fiche n&apos;a pas de période exclue n° %2.</source>
        <translation>--withdraw %1: the record has no excluded period number %2.</translation>
    </message>
    <message>
        <source>--withdraw %1 : la période exclue n° %2 est déjà retirée.</source>
        <translation>--withdraw %1: the excluded period number %2 is withdrawn already.</translation>
    </message>
    <message>
        <source>--calibration-date %1 : attendu une date AAAA-MM-JJ.</source>
        <translation>--calibration-date %1: expected a date YYYY-MM-DD.</translation>
    </message>
    <message>
        <source>L&apos;étalonnage se règle par numéro de série : ni la fiche ni le nom de %1 n&apos;en donnent un.</source>
        <translation>The calibration is set by serial number: neither the record nor the name of %1 gives one.</translation>
    </message>
    <message>
        <source>La fiche de mesure %1 n&apos;a pas pu être écrite : %2</source>
        <translation>The measurement record %1 could not be written: %2</translation>
    </message>
    <message>
        <source>Pas de fiche de mesure à côté de %1.</source>
        <translation>No measurement record beside %1.</translation>
    </message>
    <message>
        <source>Étalonnage du moniteur %1 : le %2, incertitude relative %3 % (k = 1)</source>
        <translation>Calibration of the monitor %1: on %2, relative uncertainty %3 % (k = 1)</translation>
    </message>
    <message>
        <source>%1 mesures</source>
        <translation>%1 measurements</translation>
    </message>
    <message>
        <source>%1 conflits</source>
        <translation>%1 conflicts</translation>
    </message>
    <message>
        <source>sites : %1</source>
        <translation>sites: %1</translation>
    </message>
    <message>
        <source>Date incorrecte : %1 (attendu : 2024-03-01 ou 2024-03-01T10:00:00).</source>
        <translation>Wrong date: %1 (expected: 2024-03-01 or 2024-03-01T10:00:00).</translation>
    </message>
    <message>
        <source>Aucune mesure du moniteur %1 dans l&apos;archive %2 pour cette période.</source>
        <translation>No measurement of monitor %1 in the archive %2 for this period.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire %1 : %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>--format attend csv, json ou influx.</source>
        <translation>--format expects csv, json or influx.</translation>
    </message>
    <message>
        <source>archive attend add, list ou export.</source>
        <translation>archive expects add, list or export.</translation>
    </message>
    <message>
        <source>archive export attend --serial et --format.</source>
        <translation>archive export expects --serial and --format.</translation>
    </message>
    <message>
        <source>Utilisation :
  vro-cli read [--out CHEMIN] [--yes]
      Lit les mesures du moniteur et les enregistre (comme &quot;Lire&quot;).
  vro-cli restart [--yes]
      Règle l&apos;horloge, efface la mémoire et relance le moniteur (comme &quot;Relancer&quot;) ;
      sans --yes, demande confirmation sur le terminal (Entrée : non).
  vro-cli params read [--save FICHIER.vro] [--yes] [--json]
      Lit les paramètres du moniteur et les affiche en lignes CLE=valeur.
  vro-cli params write FICHIER.vro --yes [--erase]
      Écrit dans le moniteur les paramètres d&apos;un fichier complet (niveau d&apos;accès 2) ;
      --erase accepte l&apos;effacement de la mémoire qu&apos;une nouvelle période demande.
  vro-cli acquisitions FICHIER [--json]
      Liste les séries de mesures d&apos;un fichier de mesures.
  vro-cli chart FICHIER [--acquisition K] [--no-filter] [--no-smooth]
                [--png SORTIE | --pdf SORTIE] [--size LxH] [--yes] [--json]
      Dessine les graphiques d&apos;une série et affiche les moyennes ;
      --yes remplace un fichier SORTIE existant (jamais FICHIER).
  vro-cli report FICHIER [--acquisition K] [--no-filter] [--pdf SORTIE]
                 [--unit bq|pci] [--reference N] [--protocol none|mah|fr|hc]
                 [--coefficient C --background B [--calibration-uncertainty PCT]]
                 [--yes] [--json]
      Statistiques d&apos;une série (lignes nom, valeur et unité séparées par une
      tabulation) et rapport PDF ; N est dans l&apos;unité choisie ; le protocole
      choisit les heures retenues (mah : 48 h après les 4 premières, fr : saison
      de chauffe et 2 mois, hc : 91 jours) ; C et B remplacent l&apos;étalonnage de la
      fiche de mesure, PCT est l&apos;incertitude relative du coefficient (k = 1) ;
      --yes remplace un fichier SORTIE existant (jamais FICHIER).
  vro-cli archive add FICHIER... [--serial S] [--archive CHEMIN|URL]
      Ajoute les mesures des fichiers à l&apos;archive (S : numéro de série d&apos;un fichier
      qui n&apos;en donne pas).
  vro-cli archive list [--json] [--archive CHEMIN|URL]
      Moniteurs de l&apos;archive : première et dernière mesure, nombre, sites.
  vro-cli archive export --serial S [--from T] [--to T] --format csv|json|influx
                         [--out SORTIE] [--yes] [--archive CHEMIN|URL]
      Mesures d&apos;un moniteur (T : date ou date et heure ISO 8601) ; l&apos;archive est
      celle de --archive, sinon de VRO_ARCHIVE, sinon du réglage, sinon le fichier
      archive.sqlite du dossier de données.
Options communes :
  --simulate 1|2   utilise un moniteur simulé de 1re ou 2e génération
  --simulate auto  moniteur simulé de 2e génération seulement si aucun port
                   série ni pont USB n&apos;est présent
  --yes            répond oui aux questions (remplacer, relancer, écrire)
  --json           le résultat en un seul objet JSON (acquisitions, params read,
                   chart, report)
  -q, --quiet      n&apos;affiche que les résultats et les erreurs
  -h, --help       affiche cette aide
  --version        affiche la version
Codes de sortie :
  0   succès
  1   échec (la raison est écrite sur la sortie d&apos;erreur)
  2   aucun moniteur ne répond
  3   rien à lire : le moniteur n&apos;a pas de mesures en mémoire
  64  ligne de commande incorrecte
</source>
        <translation>Usage:
  vro-cli read [--out PATH] [--yes]
      Reads the monitor&apos;s measurements and saves them (like &quot;Read&quot;).
  vro-cli restart [--yes]
      Sets the clock, erases the memory and restarts the monitor (like &quot;Restart&quot;);
      without --yes, asks for confirmation on the terminal (Enter: no).
  vro-cli params read [--save FILE.vro] [--yes] [--json]
      Reads the monitor&apos;s parameters and shows them as KEY=value lines.
  vro-cli params write FILE.vro --yes [--erase]
      Writes the parameters of a complete file to the monitor (access level 2);
      --erase accepts the erase of the memory that a new period needs.
  vro-cli acquisitions FILE [--json]
      Lists the measurement series of a measurement file.
  vro-cli chart FILE [--acquisition K] [--no-filter] [--no-smooth]
                [--png OUTPUT | --pdf OUTPUT] [--size WxH] [--yes] [--json]
      Draws the charts of a series and shows the averages;
      --yes replaces an existing OUTPUT file (never FILE).
  vro-cli report FILE [--acquisition K] [--no-filter] [--pdf OUTPUT]
                 [--unit bq|pci] [--reference N] [--protocol none|mah|fr|hc]
                 [--coefficient C --background B [--calibration-uncertainty PCT]]
                 [--yes] [--json]
      Statistics of a series (lines of name, value and unit separated by a
      tab) and PDF report; N is in the chosen unit; the protocol chooses the
      hours kept (mah: 48 h after the first 4, fr: heating season and 2 months,
      hc: 91 days); C and B replace the calibration of the measurement record,
      PCT is the coefficient&apos;s relative uncertainty (k = 1);
      --yes replaces an existing OUTPUT file (never FILE).
  vro-cli archive add FILE... [--serial S] [--archive PATH|URL]
      Adds the measurements of the files to the archive (S: serial number of a file
      that gives none).
  vro-cli archive list [--json] [--archive PATH|URL]
      Monitors of the archive: first and last measurement, count, sites.
  vro-cli archive export --serial S [--from T] [--to T] --format csv|json|influx
                         [--out OUTPUT] [--yes] [--archive PATH|URL]
      Measurements of one monitor (T: ISO 8601 date or date and time); the archive is
      that of --archive, else of VRO_ARCHIVE, else of the setting, else the file
      archive.sqlite of the data folder.
Common options:
  --simulate 1|2   uses a simulated first- or second-generation monitor
  --simulate auto  a simulated second-generation monitor only when no serial
                   port and no USB bridge is present
  --yes            answers yes to the questions (replace, restart, write)
  --json           the result as one JSON object (acquisitions, params read,
                   chart, report)
  -q, --quiet      prints only the results and the errors
  -h, --help       shows this help
  --version        shows the version
Exit status:
  0   success
  1   failure (the reason is written on standard error)
  2   no monitor answers
  3   nothing to read: the monitor has no measurement in its memory
  64  wrong command line
</translation>
    </message>
</context>
<context>
    <name>VroProgram</name>
    <message>
        <source>Aide : vro --help</source>
        <translation>Help: vro --help</translation>
    </message>
    <message>
        <source>--help et --version s&apos;emploient seuls.</source>
        <translation>--help and --version are used alone.</translation>
    </message>
    <message>
        <source>--language attend fr ou en, pas « %1 ».</source>
        <translation>--language takes fr or en, not &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>--simulate attend 1, 2 ou auto, pas « %1 ».</source>
        <translation>--simulate takes 1, 2 or auto, not &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>L&apos;option %1 attend une valeur.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Option inconnue : %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Un seul fichier de mesures à la fois : %1</source>
        <translation>One measurement file at a time: %1</translation>
    </message>
    <message>
        <source>Utilisation : vro [--simulate 1|2|auto] [--language fr|en] [FICHIER]
Lit, affiche et configure le moniteur radon VRO.

  FICHIER           fichier de mesures (.csv, .txt) à afficher en graphiques
                    dès le démarrage
  --language fr|en  enregistre la langue de l&apos;interface (comme les drapeaux),
                    puis démarre dans cette langue
  --simulate 1|2    un moniteur simulé de 1re ou 2e génération (démonstration)
  --simulate auto   un moniteur simulé seulement si aucun port série ni pont USB
                    n&apos;est présent
  -h, --help        affiche cette aide
  -v, --version     affiche la version

Les opérations sans fenêtre (scripts, lectures planifiées) : vro-cli --help.
</source>
        <translation>Usage: vro [--simulate 1|2|auto] [--language fr|en] [FILE]
Reads, charts and configures the VRO radon monitor.

  FILE              measurement file (.csv, .txt) to show as charts
                    at start
  --language fr|en  stores the interface language (as the flags do),
                    then starts in that language
  --simulate 1|2    a simulated first- or second-generation monitor (demonstration)
  --simulate auto   a simulated monitor only when no serial port and no USB bridge
                    is present
  -h, --help        shows this help
  -v, --version     shows the version

The operations without windows (scripts, scheduled read-outs): vro-cli --help.
</translation>
    </message>
</context>
<context>
    <name>WireText</name>
    <message>
        <source>« %1 » (%2)</source>
        <translation>“%1” (%2)</translation>
    </message>
</context>
</TS>
